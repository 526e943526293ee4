// The offline cache: everything the page needs, kept once it has been opened. The network is
// asked first, so a new build is picked up when there is one; without it, the cached copy plays.
const CACHE = "tamberlo-v1";
const FILES = ["./", "index.html", "game.js", "tamberlo.js", "tamberlo.wasm", "tamberlo.data",
  "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "manifest.webmanifest", "icon.svg",
  "icon-192.png", "icon-512.png"];

self.addEventListener("install", (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});
self.addEventListener("fetch", (e) => {
  if (e.request.method !== "GET") return;
  const url = new URL(e.request.url);
  if (url.origin !== location.origin) return;
  e.respondWith(fetch(e.request).then((response) => {
    if (response.ok && !url.search) {
      const copy = response.clone();
      caches.open(CACHE).then((c) => c.put(e.request, copy));
    }
    return response;
  }).catch(() => caches.match(e.request, { ignoreSearch: true })));
});

// The web build in headless chromium, served from localhost:
//  - LA1's three-star replay through the page's query string prints the simulator's outcome line,
//    byte for byte;
//  - a first start at 844x390 (pixel ratio 3) on a fresh local storage, played by touch: the
//    tutorial, then the main menu, then a level; the store is written; screenshots on the way.
// usage: node browser-test.mjs --web build/web --sim build/release/tamberlo-sim --data data
//        [--shots DIR] [--portrait]
// Exit status: 0 passed, 1 failed, 77 skipped (no chromium, no web build).
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, mkdirSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, resolve, normalize } from "node:path";

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith("--")) acc.push([a.slice(2), all[i + 1] && !all[i + 1].startsWith("--") ? all[i + 1] : true]);
  return acc;
}, []));
const webDir = resolve(args.web || "build/web");
const dataDir = resolve(args.data || "data");
const shots = args.shots ? resolve(args.shots) : null;

function skip(why) {
  console.log(`web test skipped: ${why}`);
  process.exit(77);
}
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":"))
    for (const name of ["chromium", "chromium-browser"])
      if (existsSync(join(dir, name))) return join(dir, name);
  return null;
}
const chromiumPath = findChromium();
if (!chromiumPath) skip("no chromium on the path");
if (!existsSync(join(webDir, "tamberlo.wasm"))) skip(`no web build in ${webDir} (./tamberlo web build)`);
let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch (e) {
  skip("playwright-core is not installed (npm ci in tests/web)");
}

// The page's files from localhost only, nothing outside the folder.
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".ttf": "font/ttf", ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json", ".png": "image/png" };
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
  const file = normalize(join(webDir, path === "/" ? "index.html" : path));
  if (!file.startsWith(webDir) || !existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream" });
  res.end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

const results = [];
function check(name, ok, detail = "") {
  results.push(ok);
  console.log(`${ok ? "ok" : "FAILED"}: ${name}${detail ? ` (${detail})` : ""}`);
}

const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-quic"],
});
const phone = (width, height) => browser.newContext({
  viewport: { width, height }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
});
const timeout = (ms, what) => new Promise((_, no) => setTimeout(() => no(new Error(`${what}: timed out`)), ms));

async function replayMatchesSimulator() {
  const taps = "replays/LA1-stars3.taps";
  const prefs = join(mkdtempSync(join(tmpdir(), "tamberlo-web-")), "prefs.json");
  const simBegan = performance.now();
  const sim = spawnSync(args.sim, ["--scene", "LA1", "--taps", join(dataDir, taps), "--until-end",
    "--prefs", prefs], { encoding: "utf8" });
  const simMs = performance.now() - simBegan;
  const expected = (sim.stdout || "").split("\n")[0];
  const context = await phone(844, 390);
  const page = await context.newPage();
  const line = new Promise((ok) => page.on("console", (m) => {
    if (m.type() === "log" && m.text().startsWith("{")) ok(m.text());
  }));
  await page.goto(`${base}?scene=LA1&taps=${taps}&until-end=1`);
  const got = await Promise.race([line, timeout(120000, "the replay's outcome")]);
  const pageMs = await page.evaluate(() => window.tamberloReplayMs);
  const frames = JSON.parse(got).frames;
  console.log(`replay of ${frames} frames: simulator ${simMs.toFixed(0)} ms (process and load ` +
              `included), page ${pageMs.toFixed(0)} ms (load included)`);
  check("LA1's three-star replay ends as in the simulator", sim.status === 0 && got === expected,
        got === expected ? "" : `\n  simulator: ${expected}\n  browser:   ${got}`);
  await context.close();
}

// A tap of the taps files (1280x720 pixels, y up) at the page's size in CSS pixels.
function tapPoint(x, y, width, height) {
  return { x: (x * width) / 1280, y: height - (y * height) / 720 };
}

async function startUpChain(width, height) {
  const context = await phone(width, height);
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  const touch = async (id, x, y) => {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id }] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  const where = () => page.evaluate(() => window.tamberloWhere && window.tamberloWhere());
  const untilFrame = async (n) => {
    for (;;) {
      const w = await where();
      if (w && w.frames >= n) return w;
      await page.waitForTimeout(2);
    }
  };
  const untilScene = async (test, ms, what) => {
    const end = Date.now() + ms;
    for (;;) {
      const w = await where();
      if (w && test(w.scene)) return w;
      if (Date.now() > end) throw new Error(`${what}: still in ${w && w.scene}`);
      await page.waitForTimeout(50);
    }
  };
  const shot = async (name) => {
    if (shots) await page.screenshot({ path: join(shots, `web-${name}-${width}x${height}.png`) });
  };
  // Fixed steps of 1/60 s, so the tutorial's taps land on the frames the simulator's do.
  await page.goto(`${base}?fixed=1`);
  await untilScene((s) => s === "LA0", 30000, "the tutorial at the first start");
  check("a first start plays the tutorial", true);
  // The first start's taps through the tutorial, counted from the page's first frame.
  const tutorial = readFileSync(join(dataDir, "taps/Startup-tutorial-then-LB3.taps"), "utf8")
    .split("\n").filter((l) => /^\d/.test(l)).map((l) => l.trim().split(/\s+/))
    .filter((t) => t[4] === "began" && Number(t[0]) < 1000);
  for (const [frame, finger, x, y] of tutorial) {
    await untilFrame(Number(frame) - 1);
    const p = tapPoint(Number(x), Number(y), width, height);
    await touch(Number(finger), p.x, p.y);
    if (Number(frame) < 300 && Number(frame) > 200) await shot("tutorial");
  }
  await untilScene((s) => s.startsWith("Menu"), 60000, "the menu after the tutorial");
  check("the tutorial's end opens the menu", true);
  const stored = await page.evaluate(() => ({ writes: window.tamberloStore.writes,
    text: localStorage.getItem("tamberlo.prefs") }));
  check("the store was written to local storage", stored.writes > 0 && !!stored.text,
        `${stored.writes} writes`);
  await page.waitForTimeout(1500);
  await shot("menu");
  return { context, page, touch, where, untilScene, shot, errors };
}

// Nobody jumps: the runners crash and the game menu comes up.
async function gameMenu(run, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const w = await run.where();
    if (w && w.attempt && JSON.parse(w.attempt).transitionAsked) break;
    if (Date.now() > end) throw new Error("the game menu: the attempt did not end");
    await run.page.waitForTimeout(100);
  }
  await run.page.waitForTimeout(1500);
}

async function menuToLevel(run, width, height) {
  const { page, touch, untilScene, shot, errors } = run;
  // Play, then the first world's tile, then its first sword: where they lie at this size.
  const at = (fx, fy) => ({ x: width * fx, y: height * fy });
  for (const [fx, fy, wait] of [[0.5, 0.41, 1500], [0.34, 0.53, 2500], [0.081, 0.68, 0]]) {
    const p = at(fx, fy);
    await touch(0, p.x, p.y);
    await page.waitForTimeout(wait);
  }
  await untilScene((s) => /^L[AB]\d$/.test(s), 20000, "a level from the menu");
  check("a sword of the menu starts a level", true);
  await page.waitForTimeout(2500);
  await shot("level");
  await gameMenu(run, 60000);
  await shot("gamemenu");
  const frames = await page.evaluate(() => window.tamberloFrameSummary());
  console.log(`frames: ${JSON.stringify(frames)}`);
  check("no errors in the console", errors.length === 0, errors.slice(0, 3).join("; "));
}

// A store that cannot be read is kept aside, and the game starts from defaults (the tutorial).
async function brokenStoreKeptAside() {
  const context = await phone(844, 390);
  await context.addInitScript(() => {
    if (!sessionStorage.getItem("seeded")) {
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem("tamberlo.prefs", "{\"LA1record\": 12,");
    }
  });
  const page = await context.newPage();
  await page.goto(`${base}?scene=StartupSettings`);
  let w = null;
  for (const end = Date.now() + 30000; Date.now() < end && !(w && w.scene === "LA0");) {
    await page.waitForTimeout(100);
    w = await page.evaluate(() => window.tamberloWhere && window.tamberloWhere()).catch(() => null);
  }
  const kept = await page.evaluate(() => Object.keys(localStorage)
    .filter((k) => k.startsWith("tamberlo.prefs.broken-")).map((k) => localStorage.getItem(k)));
  check("a store that cannot be read is kept aside and the game starts afresh",
        !!w && w.scene === "LA0" && kept.length === 1 && kept[0] === "{\"LA1record\": 12,",
        JSON.stringify({ scene: w && w.scene, kept }));
  await context.close();
}

// A page sent to the back (another tab, the phone's home screen) pauses the level.
async function hiddenPagePauses() {
  const context = await phone(844, 390);
  const page = await context.newPage();
  await page.goto(`${base}?scene=LA1`);
  await page.waitForFunction(() => ((window.tamberloWhere && window.tamberloWhere()) || {}).frames > 120);
  const before = await page.evaluate(() => window.tamberloWhere().paused);
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  const after = await page.evaluate(() => window.tamberloWhere().paused);
  check("a hidden page pauses the level", !before && after);
  await context.close();
}

// Opened once, the page starts again without a network, from its offline cache.
async function startsOffline() {
  const context = await phone(844, 390);
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("crash", () => errors.push("the page crashed"));
  page.on("close", () => errors.push("the page closed"));
  await page.goto(`${base}?scene=MenuNewUI`);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 200 && (await (await caches.open("tamberlo-v1")).keys()).length < 12; i++)
      await new Promise((ok) => setTimeout(ok, 50));
  });
  await context.setOffline(true);
  await page.reload();
  let w = null;
  for (const end = Date.now() + 30000; Date.now() < end && !(w && w.frames > 30);) {
    await page.waitForTimeout(200);
    w = await page.evaluate(() => window.tamberloWhere && window.tamberloWhere()).catch(() => null);
  }
  check("the page starts again offline", !!w && w.frames > 30 && w.scene === "MenuNewUI",
        `${JSON.stringify(w)} ${errors.slice(0, 3).join("; ")}`);
  await context.close();
}

// A phone held upright: the menu, a level and its game menu, letterboxed (screenshots only).
async function portrait(width, height) {
  const context = await phone(width, height);
  const page = await context.newPage();
  const where = () => page.evaluate(() => window.tamberloWhere && window.tamberloWhere());
  const shot = (name) => page.screenshot({ path: join(shots, `web-${name}-${width}x${height}.png`) });
  await page.goto(`${base}?scene=MenuNewUI`);
  await page.waitForTimeout(4000);
  await shot("menu");
  await page.goto(`${base}?scene=LA1`);
  await page.waitForTimeout(5000);
  await shot("level");
  await gameMenu({ page, where }, 60000);
  await shot("gamemenu");
  await context.close();
}

try {
  if (shots) mkdirSync(shots, { recursive: true });
  await replayMatchesSimulator();
  const run = await startUpChain(844, 390);
  await menuToLevel(run, 844, 390);
  await run.context.close();
  // Each on its own: one that breaks is named and the others still run.
  for (const [name, run] of [["the unreadable store", brokenStoreKeptAside],
                             ["the hidden page", hiddenPagePauses], ["offline", startsOffline]])
    await run().catch((e) => check(name, false, e.message.split("\n")[0]));
  if (args.portrait) await portrait(390, 844);
} catch (e) {
  check("the browser run", false, e.message);
} finally {
  await browser.close();
  server.close();
}
const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

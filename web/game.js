// The page of the web build: loads the game, sizes the canvas to the window and its pixel ratio
// every frame, turns pointer, keyboard and gamepad input into the game's, keeps the store in
// local storage, and draws what the game sends. ?scene=NAME&taps=FILE&frames=N(&until-end=1)
// plays a replay instead and prints the simulator's outcome line to the console.
"use strict";

const params = new URLSearchParams(location.search);
const canvas = document.getElementById("game");
const ctx = canvas.getContext("2d", { alpha: false });
const statusLine = document.getElementById("status");
const STORE_KEY = "tamberlo.prefs";
const FONT = "TamberloSans";

// Colours arrive as 0xRRGGBBAA; their CSS strings are kept.
const colours = new Map();
function css(rgba) {
  let s = colours.get(rgba);
  if (s === undefined) {
    const u = rgba >>> 0;
    s = `rgba(${u >>> 24},${(u >>> 16) & 255},${(u >>> 8) & 255},${((u & 255) / 255).toFixed(3)})`;
    if (colours.size > 4096) colours.clear();
    colours.set(rgba, s);
  }
  return s;
}

// The game's drawing, called from the wasm (src/backend/web/CanvasPainter.cpp, CanvasText.cpp).
const view = { on: false, x: 0, y: 0, w: 0, h: 0, clip: null };
function applyState() {
  ctx.restore();
  ctx.save();
  if (view.on) {
    ctx.beginPath();
    ctx.rect(view.x, view.y, view.w, view.h);
    ctx.clip();
    ctx.translate(view.x, view.y);
  }
  if (view.clip) {
    ctx.beginPath();
    ctx.rect(view.clip[0], view.clip[1], view.clip[2], view.clip[3]);
    ctx.clip();
  }
}

let mod = null;
const tamberloCanvas = {
  // Runs of triangles of one colour are filled as one path: no seams between them.
  triangles(vertices, indices, count) {
    const f32 = mod.HEAPF32, u8 = mod.HEAPU8, i32 = mod.HEAP32;
    const idx = indices >> 2;
    let current = -1;
    let open = false;
    for (let t = 0; t < count; t += 3) {
      const a = i32[idx + t], b = i32[idx + t + 1], c = i32[idx + t + 2];
      const pa = vertices + a * 12;
      const colour = (u8[pa + 8] << 24) | (u8[pa + 9] << 16) | (u8[pa + 10] << 8) | u8[pa + 11];
      if (colour !== current) {
        if (open) ctx.fill();
        ctx.fillStyle = css(colour);
        ctx.beginPath();
        current = colour;
        open = true;
      }
      const fa = pa >> 2, fb = (vertices + b * 12) >> 2, fc = (vertices + c * 12) >> 2;
      ctx.moveTo(f32[fa], f32[fa + 1]);
      ctx.lineTo(f32[fb], f32[fb + 1]);
      ctx.lineTo(f32[fc], f32[fc + 1]);
      ctx.closePath();
    }
    if (open) ctx.fill();
  },
  rect(x, y, w, h, rgba) {
    ctx.fillStyle = css(rgba);
    ctx.fillRect(x, y, w, h);
  },
  gradient(w, h, top, bottom) {
    const g = ctx.createLinearGradient(0, 0, 0, h);
    g.addColorStop(0, css(top | 255));
    g.addColorStop(1, css(bottom | 255));
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, w, h);
  },
  clip(on, x, y, w, h) {
    view.clip = on ? [x, y, w, h] : null;
    applyState();
  },
  viewport(on, x, y, w, h) {
    Object.assign(view, { on: !!on, x, y, w, h });
    applyState();
  },
  // Lines in a rectangle given by its centre, size and turn; column and row as the label's
  // alignment (left, centre, right; upper, middle, lower).
  text(text, x, y, w, h, degrees, px, column, row, bold, rgba, outline, dx, dy) {
    const lines = text.split("\n");
    const lineHeight = px * 1.164;
    const blockHeight = lines.length * lineHeight;
    ctx.save();
    ctx.translate(x, y);
    if (degrees) ctx.rotate((-degrees * Math.PI) / 180);
    ctx.font = `${bold ? "bold " : ""}${px}px ${FONT}, sans-serif`;
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = ["left", "center", "right"][column];
    const left = [-w / 2, 0, w / 2][column];
    const top = row === 0 ? -h / 2 : row === 1 ? -blockHeight / 2 : h / 2 - blockHeight;
    const alpha = ((rgba >>> 0) & 255) / 255;
    const draw = (colour, ox, oy) => {
      ctx.fillStyle = colour;
      lines.forEach((line, i) => ctx.fillText(line, left + ox, top + i * lineHeight + px * 0.928 + oy));
    };
    if (outline) {
      ctx.globalAlpha = alpha;
      // Four copies, as the interface's outline effect draws them.
      for (const [sx, sy] of [[dx, -dy], [dx, dy], [-dx, -dy], [-dx, dy]]) draw(css(outline), sx, sy);
      ctx.globalAlpha = 1;
    }
    draw(css(rgba), 0, 0);
    ctx.restore();
  },
  textWidth(text, px, bold) {
    ctx.font = `${bold ? "bold " : ""}${px}px ${FONT}, sans-serif`;
    return Math.round(ctx.measureText(text).width);
  },
};

// The store: the engine's own file, kept whole under one key; a copy that could not be read is
// kept aside under a name of its own, as the desktop keeps the file.
const tamberloStore = {
  writes: 0,
  read() {
    try {
      return localStorage.getItem(STORE_KEY) || "";
    } catch (e) {
      return "";
    }
  },
  write(text) {
    this.writes++;
    try {
      localStorage.setItem(STORE_KEY, text);
      return 1;
    } catch (e) {
      console.warn("tamberlo: the progress could not be saved (" + e.message + ")");
      return 0;
    }
  },
  keepAside() {
    try {
      localStorage.setItem(`${STORE_KEY}.broken-${Math.floor(Date.now() / 1000)}`, this.read());
      localStorage.removeItem(STORE_KEY);
    } catch (e) {}
  },
};

// Sound through Web Audio: buffers by item name made from the game's samples, a gain per
// category, one music channel that cross-fades. The context starts on the first tap or key, as
// browsers ask.
const tamberloAudio = {
  ctx: null, buffers: new Map(), categories: new Map(), playing: [], music: null,
  context() {
    if (!this.ctx) {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return null;
      this.ctx = new Ctx();
    }
    return this.ctx;
  },
  wake() {
    const c = this.context();
    if (c && c.state === "suspended") c.resume().catch(() => {});
  },
  category(name) {
    let g = this.categories.get(name);
    if (!g) {
      g = this.ctx.createGain();
      g.connect(this.ctx.destination);
      this.categories.set(name, g);
    }
    return g;
  },
  buffer(name, samples, rate) {
    const c = this.context();
    if (!c) return;
    const b = c.createBuffer(1, samples.length, rate);
    b.copyToChannel(samples, 0);
    this.buffers.set(name, b);
  },
  play(name, category, volume, delay, start, loop, music, fade) {
    const c = this.ctx, buffer = this.buffers.get(name);
    if (!c || !buffer) return;
    const when = c.currentTime + Math.max(0, delay);
    const source = c.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    const gain = c.createGain();
    source.connect(gain).connect(this.category(category));
    if (music && fade > 0) {
      gain.gain.setValueAtTime(0, when);
      gain.gain.linearRampToValueAtTime(volume, when + fade);
    } else {
      gain.gain.value = volume;
    }
    const voice = { name, source, gain };
    if (music) {
      if (this.music) this.fadeOut(this.music, fade);
      this.music = voice;
    }
    this.playing.push(voice);
    source.onended = () => { this.playing = this.playing.filter((v) => v !== voice); };
    source.start(when, Math.max(0, start) % buffer.duration);
  },
  fadeOut(voice, fade) {
    const t = this.ctx.currentTime;
    try {
      voice.gain.gain.cancelScheduledValues(t);
      voice.gain.gain.setValueAtTime(voice.gain.gain.value, t);
      voice.gain.gain.linearRampToValueAtTime(0, t + Math.max(0.01, fade));
      voice.source.stop(t + Math.max(0.01, fade));
    } catch (e) {}
  },
  stop(name, fade) {
    if (!this.ctx) return;
    for (const v of this.playing) if (name === null || v.name === name) this.fadeOut(v, fade);
    if (this.music && (name === null || this.music.name === name)) this.music = null;
  },
  volume(category, volume) {
    if (this.context()) this.category(category).gain.value = volume;
  },
};

// Frame times as the page measures them: the last 240 intervals and the first frame.
const stats = { frames: 0, intervals: [], firstFrameMs: 0, hidden: false };
window.tamberloStats = stats;
window.tamberloStore = tamberloStore;
function frameSummary() {
  const v = stats.intervals.slice().sort((a, b) => a - b);
  const mean = v.reduce((s, x) => s + x, 0) / Math.max(1, v.length);
  return {
    frames: stats.frames,
    meanMs: mean,
    p95Ms: v[Math.floor(v.length * 0.95)] || 0,
    fps: mean > 0 ? 1000 / mean : 0,
    scale: canvas.width / Math.max(1, window.innerWidth),
    updateMs: mod ? mod._tb_update_ms() : 0,
    drawMs: mod ? mod._tb_draw_ms() : 0,
    firstFrameMs: stats.firstFrameMs,
  };
}
window.tamberloFrameSummary = frameSummary;
window.tamberloWhere = () => mod ? { scene: mod.UTF8ToString(mod._tb_scene()), frames: mod._tb_frames(),
  attempt: mod.UTF8ToString(mod._tb_attempt()), paused: !!mod._tb_paused() } : null;

// Pixels per CSS pixel drawn: the device's ratio, lowered a step (to no less than 1.5) while
// frames run long, as where the canvas is filled without a GPU; never raised again, so it does
// not swing.
let renderScale = Infinity;
function adaptScale() {
  const v = stats.intervals;
  if (v.length < 60 || stats.frames % 60 !== 0) return;
  const mean = v.slice(-60).reduce((sum, x) => sum + x, 0) / 60;
  const dpr = window.devicePixelRatio || 1;
  const now = Math.min(dpr, renderScale);
  if (mean > 17.5 && now > 1.5) {
    renderScale = Math.max(1.5, Math.min(now - 0.5, 2));
    v.length = 0;
  }
}
function fitCanvas() {
  adaptScale();
  const dpr = Math.min(window.devicePixelRatio || 1, renderScale);
  const w = Math.max(1, Math.round(window.innerWidth * dpr));
  const h = Math.max(1, Math.round(window.innerHeight * dpr));
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
    ctx.save();
  }
  return { w, h, dpr };
}

// Pointers: each finger its own touch, numbered from 0 while it is down; the mouse is -1.
const fingers = new Map();
const Phase = { began: 0, moved: 1, ended: 3, canceled: 4 };
function fingerOf(e) {
  if (e.pointerType === "mouse") return -1;
  if (!fingers.has(e.pointerId)) {
    let n = 0;
    while ([...fingers.values()].includes(n)) n++;
    fingers.set(e.pointerId, n);
  }
  return fingers.get(e.pointerId);
}
function sendPointer(e, phase) {
  const r = canvas.getBoundingClientRect();
  const sx = canvas.width / r.width, sy = canvas.height / r.height;
  const finger = fingerOf(e);
  mod._tb_touch(finger, (e.clientX - r.left) * sx, (e.clientY - r.top) * sy, phase);
  if (phase >= Phase.ended) fingers.delete(e.pointerId);
}
let askedFullscreen = false;
function goFullscreen(e) {
  // A phone plays full screen and in landscape where the browser lets a tap ask for it.
  if (askedFullscreen || e.pointerType !== "touch" || !document.documentElement.requestFullscreen) return;
  askedFullscreen = true;
  document.documentElement.requestFullscreen({ navigationUI: "hide" })
    .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
    .catch(() => {});
}
function listenPointers() {
  canvas.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    tamberloAudio.wake();
    goFullscreen(e);
    sendPointer(e, Phase.began);
  });
  canvas.addEventListener("pointermove", (e) => {
    if (e.pointerType === "mouse") {
      const r = canvas.getBoundingClientRect();
      mod._tb_mouse((e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height);
    }
    if (e.pointerType === "mouse" ? e.buttons & 1 : fingers.has(e.pointerId)) sendPointer(e, Phase.moved);
  });
  canvas.addEventListener("pointerup", (e) => sendPointer(e, Phase.ended));
  // A wheel notch is about 100 pixels of scrolling in the page; down is negative for the game.
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    const unit = e.deltaMode === 1 ? 1 / 3 : e.deltaMode === 2 ? 3 : 1 / 100;
    mod._tb_wheel(e.deltaX * unit, -e.deltaY * unit);
  }, { passive: false });
  canvas.addEventListener("pointercancel", (e) => sendPointer(e, Phase.canceled));
  for (const type of ["contextmenu", "selectstart", "dblclick", "gesturestart"])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });
}

// Keys by the game's numbering (platform/media/Input.h, Key).
const KEYS = {
  ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Space: 4, Enter: 5, NumpadEnter: 5,
  Escape: 6, Backspace: 7, KeyA: 9, KeyD: 10, KeyR: 11, KeyP: 12, Tab: 13,
};
function listenKeys() {
  const on = (down) => (e) => {
    if (e.code === "F11") {
      if (down) {
        e.preventDefault();
        if (document.fullscreenElement) document.exitFullscreen();
        else document.documentElement.requestFullscreen().catch(() => {});
      }
      return;
    }
    const key = KEYS[e.code];
    if (key === undefined) return;
    e.preventDefault();
    tamberloAudio.wake();
    if (!(down && e.repeat)) mod._tb_key(key, down ? 1 : 0);
  };
  window.addEventListener("keydown", on(true));
  window.addEventListener("keyup", on(false));
}

// Gamepads in the standard layout: buttons as the desktop maps a controller's.
const PAD = { 5: 14, 4: 15, 0: 16, 1: 17, 2: 18, 3: 19, 8: 20, 9: 21, 10: 22, 11: 23, 14: 0, 15: 1, 12: 2, 13: 3 };
const padDown = new Set();
function pollGamepads() {
  if (!navigator.getGamepads) return;
  const now = new Set();
  for (const pad of navigator.getGamepads()) {
    if (!pad || pad.mapping !== "standard") continue;
    pad.buttons.forEach((b, i) => { if (b.pressed && PAD[i] !== undefined) now.add(PAD[i]); });
  }
  for (const k of now) if (!padDown.has(k)) mod._tb_key(k, 1);
  for (const k of padDown) if (!now.has(k)) mod._tb_key(k, 0);
  padDown.clear();
  for (const k of now) padDown.add(k);
}

function runGame() {
  const showFps = params.get("fps") === "1";
  const fixed = params.get("fixed") === "1";
  const fpsLine = showFps ? Object.assign(document.body.appendChild(document.createElement("div")), { id: "fps" }) : null;
  let last = 0;
  let running = true;
  const step = (t) => {
    if (!running) return;
    const { w, h, dpr } = fitCanvas();
    // &fixed=1: steps of 1/60 s whatever the real time, as the simulator steps (tests).
    const seconds = fixed || !last ? 1 / 60 : Math.min((t - last) / 1000, 1 / 3);
    if (last) {
      stats.intervals.push(t - last);
      if (stats.intervals.length > 240) stats.intervals.shift();
    }
    last = t;
    pollGamepads();
    applyState();
    mod._tb_frame(seconds, w, h, 96 * dpr);
    // From the start of the page's navigation.
    if (stats.frames++ === 0) stats.firstFrameMs = performance.now();
    if (fpsLine && stats.frames % 30 === 0) {
      const s = frameSummary();
      fpsLine.textContent = `${s.fps.toFixed(1)} fps · ${s.meanMs.toFixed(2)} ms · update ${s.updateMs.toFixed(2)} ms`;
    }
    requestAnimationFrame(step);
  };
  // Hidden: the level pauses and no frame runs; shown: the clock starts afresh.
  document.addEventListener("visibilitychange", () => {
    stats.hidden = document.hidden;
    mod._tb_pause(document.hidden ? 1 : 0);
    if (tamberloAudio.ctx) (document.hidden ? tamberloAudio.ctx.suspend() : tamberloAudio.ctx.resume()).catch(() => {});
    running = !document.hidden;
    if (running) {
      last = 0;
      requestAnimationFrame(step);
    }
  });
  requestAnimationFrame(step);
}

async function main() {
  const replay = params.has("taps") || params.has("frames") || params.has("until-end");
  try {
    await Promise.all([document.fonts.load(`16px ${FONT}`), document.fonts.load(`bold 16px ${FONT}`)]);
  } catch (e) {}
  mod = await createTamberlo({
    tamberloCanvas,
    tamberloStore,
    tamberloAudio,
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
  });
  statusLine.remove();
  if (replay) {
    const began = performance.now();
    const status = mod.ccall("tb_replay", "number",
      ["string", "string", "number", "number", "number", "number"],
      [params.get("scene") || "LA1", params.get("taps") || "", Number(params.get("frames") || 0),
       params.get("until-end") === "1" ? 1 : 0, Number(params.get("width") || 1280),
       Number(params.get("height") || 720)]);
    window.tamberloReplayStatus = status;
    window.tamberloReplayMs = performance.now() - began;
    return;
  }
  listenPointers();
  listenKeys();
  const scene = params.get("scene") || "StartupSettings";
  if (mod.ccall("tb_start", "number", ["string", "string", "number"],
                [scene, tamberloStore.read(), Date.now() % 4294967296]) !== 0) {
    document.body.appendChild(Object.assign(document.createElement("div"), { id: "status", textContent: "The game could not start." }));
    return;
  }
  canvas.focus();
  runGame();
  if ("serviceWorker" in navigator && params.get("offline") !== "0")
    navigator.serviceWorker.register("sw.js").catch(() => {});
}

const script = document.createElement("script");
script.src = "tamberlo.js";
script.onload = () => main().catch((e) => console.error("tamberlo: " + (e && e.stack || e)));
document.body.appendChild(script);

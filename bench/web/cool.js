// What a phone pays to run the game, each figure beside its reference measured in the same run
// (headless Chromium, software GL, Pixel 7 profile), printed and written to
// build-web/bench-output/cool.txt:
//   GPU cost per frame: one frame's WebGL calls, recorded as the game made them, replayed
//     until a second and more of GPU-process CPU time has passed, for a resting board, a
//     dragged piece, the high-score popup and every frame of a six-line clear, beside a
//     bare full-screen textured quad at the same size;
//   idle: when each screen left alone last asked for a frame after its last change, and a
//     minute on the home screen with music on (main-thread time, CPU of every process)
//     beside a bare page looping an AudioBuffer;
//   touch -> next drawn frame at 4x CPU, for a drag start and a popup tap;
//   first visit bytes, the first frame beside the reference pages (startup.js), Lighthouse
//   three times.
// Usage: bench/web/cool.sh (or node bench/web/cool.js) [--seconds 60] [--rounds 7] [--latency-rounds 5] [--gpu-rounds 3] [--no-lighthouse] [--only start|gpu|latency|idle|lighthouse]
"use strict";
const fs = require("fs");
const path = require("path");

const ROOT = path.resolve(__dirname, "../..");
const DIST = path.resolve(process.env.BP_WEB_DIST || path.join(ROOT, "build-web/dist"));
const OUT = path.join(ROOT, "build-web/bench-output");
const { PHONES, launch } = require(path.join(ROOT, "tests/web/lib.js"));
const { createServer } = require(path.join(ROOT, "apps/web/serve.js"));
const startup = require("./startup.js");

const argv = process.argv.slice(2);
const SECONDS = Number(argv[argv.indexOf("--seconds") + 1]) || 60;
const ONLY = argv.includes("--only") ? argv[argv.indexOf("--only") + 1] : null;  // start, gpu, latency, idle, lighthouse
const part = (name) => !ONLY || ONLY === name;
const LIGHTHOUSE = !argv.includes("--no-lighthouse") && part("lighthouse");
const KEY = "blockpuzzle.settings";
const LATENCY_ROUNDS = Number(argv[argv.indexOf("--latency-rounds") + 1]) || 5;
const GPU_ROUNDS = Number(argv[argv.indexOf("--gpu-rounds") + 1]) || 3;

const lines = [];
function say(line) {
  lines.push(line);
  console.log(line);
}
startup.setSay(say);
const median = (xs) => {
  const s = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};
const ms = (x) => `${x.toFixed(1)} ms`;

// --- the page's side -------------------------------------------------------------------------

// Records every WebGL call of each frame that drew something new (typed arrays copied, as the
// engine reuses its memory), keeps the last such frame, or all of them while __keepAll is set;
// and the time from a touch to the start of the frame after the first one that drew after it
// (by then that one is on the screen). `calls` false leaves WebGL alone: the latency figures
// time the game, not the recording.
function recorder(calls = true) {
  const P = WebGLRenderingContext.prototype;
  let rec = null;
  for (const name of calls ? Object.getOwnPropertyNames(P) : []) {
    const d = Object.getOwnPropertyDescriptor(P, name);
    if (typeof d.value !== "function" || name === "getExtension") continue;
    const f = d.value;
    P[name] = function (...args) {
      if (rec && this === window.__gl) rec.push([name, args.map((a) => (ArrayBuffer.isView(a) ? a.slice() : a))]);
      return f.apply(this, args);
    };
  }
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const gl = getContext.apply(this, args);
    if (gl && this.id === "canvas") window.__gl = gl;
    return gl;
  };
  window.__last = null;
  window.__all = [];
  window.__keepAll = false;
  window.__asked = [];
  window.__changed = 0;
  window.__touchAt = 0;
  window.__shownFrom = 0;
  window.__latency = [];
  window.__timeFrom = "touchstart";  // or "touchend", for a tap that acts on release
  for (const type of ["touchstart", "touchend"])
    addEventListener(type, () => { if (window.__timeFrom === type) window.__touchAt = performance.now(); }, true);
  let drawn = -1;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => {
    window.__asked.push(performance.now());
    return raf((ts) => {
      // The frame drawn after a touch has reached the screen once the next one begins.
      if (window.__shownFrom) {
        window.__latency.push(performance.now() - window.__shownFrom);
        window.__shownFrom = 0;
      }
      rec = [];
      f(ts);
      const calls = rec;
      rec = null;
      const e = window.blockPuzzle && window.blockPuzzle.engine && window.blockPuzzle.engine();
      if (!e || e.drawn === drawn) return;
      drawn = e.drawn;
      window.__changed = performance.now();
      window.__last = calls;
      if (window.__keepAll) window.__all.push(calls);
      if (window.__touchAt) {
        window.__shownFrom = window.__touchAt;
        window.__touchAt = 0;
      }
    });
  };
  // Replays recorded frames n times each and waits for the GPU to finish them.
  window.__replay = (frames, n) => {
    const gl = window.__gl;
    for (let i = 0; i < n; i++)
      for (const calls of frames) for (const [name, args] of calls) gl[name](...args);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
  };
  // What a recorded frame draws to the screen: quads, and the screens' worth of pixels they
  // cover by what they read (overdraw), from its vertex upload and view.
  window.__compose = (calls) => {
    let verts = null, view = null, fills = 0, V = 72;
    for (const [name, args] of calls) {
      if (name === "bindFramebuffer" && args[1]) fills++;
      if (name === "bufferData" && args[0] === 0x8892 && ArrayBuffer.isView(args[1])) verts = args[1];
      // The screen's view is the first uniform4f after the shape page's fill (a dim's map follows it).
      if (name === "bindFramebuffer") view = null;
      if (name === "vertexAttribPointer") V = args[4];
      if (name === "uniform4f" && !view) view = args.slice(1);
    }
    const out = { quads: 0, fills, atlas: 0, text: 0, shape: 0, kept: 0 };
    if (!verts || !view) return out;
    const dv = new DataView(verts.buffer, verts.byteOffset, verts.byteLength);
    const names = ["atlas", "text", "shape", "kept"];
    for (let q = 0; q + 4 * V <= verts.byteLength; q += 4 * V) {
      const x = (i) => dv.getFloat32(q + i * V, true) * view[2], y = (i) => dv.getFloat32(q + i * V + 4, true) * view[3];
      const area = Math.abs((x(1) - x(0)) * (y(3) - y(0)) - (y(1) - y(0)) * (x(3) - x(0))) / 4;
      out[names[Math.round(dv.getFloat32(q + 40, true))] || "atlas"] += area;
      const xs = [0, 1, 2, 3].map(x), ys = [0, 1, 2, 3].map(y);
      const seen = Math.max(0, Math.min(1, Math.max(...xs)) - Math.max(-1, Math.min(...xs))) * Math.max(0, Math.min(1, Math.max(...ys)) - Math.max(-1, Math.min(...ys))) / 4;
      if (area > 0.05) (out.big = out.big || []).push(`${names[Math.round(dv.getFloat32(q + 40, true))]} ${area.toFixed(2)}/${seen.toFixed(2)}`);
      if (Math.round(dv.getFloat32(q + 40, true)) === 2)
        (out.live = out.live || []).push([0, 4, 8].map((o) => +dv.getFloat32(q + 44 + o, true).toFixed(2)));
      out.quads++;
    }
    return out;
  };
  // The reference: one full-screen quad reading a 256 x 256 texture, blended, as a sprite is.
  // Its program, buffer and texture are made once: n draws then cost the draws alone.
  let bare = null;
  window.__bareQuad = (n) => {
    const gl = window.__gl;
    if (!bare) {
      const sh = (type, src) => { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s; };
      const p = gl.createProgram();
      gl.attachShader(p, sh(gl.VERTEX_SHADER, "attribute vec2 a; varying vec2 v; void main() { v = a * 0.5 + 0.5; gl_Position = vec4(a, 0, 1); }"));
      gl.attachShader(p, sh(gl.FRAGMENT_SHADER, "precision mediump float; uniform sampler2D t; varying vec2 v; void main() { gl_FragColor = texture2D(t, v); }"));
      gl.bindAttribLocation(p, 0, "a");
      gl.linkProgram(p);
      const b = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, b);
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
      const t = gl.createTexture();
      gl.activeTexture(gl.TEXTURE0);
      gl.bindTexture(gl.TEXTURE_2D, t);
      const px = new Uint8Array(256 * 256 * 4).map((_, i) => (i * 37) & 255);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 256, 256, 0, gl.RGBA, gl.UNSIGNED_BYTE, px);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      bare = { p, b, t };
    }
    gl.bindBuffer(gl.ARRAY_BUFFER, bare.b);
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, bare.t);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
    gl.useProgram(bare.p);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    for (let i = 1; i < 8; i++) gl.disableVertexAttribArray(i);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    for (let i = 0; i < n; i++) {
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    }
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
  };
}

// A saved game: `cells` filled, the given templates waiting, past the tutorial and today's gift.
function seed([key, cells, pieces, extra]) {
  const d = new Date();
  const two = (n) => String(n).padStart(2, "0");
  const today = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  const keyMap = JSON.stringify({ score: 50, dataMap: cells, dataColor: cells.map((_, i) => i % 7),
    infoBlockSaves: pieces.map((id, k) => ({ indexSpawn: k, idPrefab: id, idColor: (k + 2) % 7 })) });
  localStorage.setItem(key, JSON.stringify({ Tutorial: 1, LastDayClaimedGift: today, is_validated_best_score: 1, keyMap, ...extra }));
}

const CHECKER = [...Array(64).keys()].filter((i) => ((i % 8) + Math.floor(i / 8)) % 2 === 0);
// Rows 0-2 and columns 0-2 full but for the 3 x 3 corner: a 3 x 3 square there clears six lines.
const SIX = [...Array(64).keys()].filter((i) => { const c = i % 8, r = Math.floor(i / 8); return (r < 3) !== (c < 3); });

// --- the browser's side ----------------------------------------------------------------------

const until = (page, fn, arg, timeout = 20000) => page.waitForFunction(fn, arg, { timeout, polling: 50 }).then((h) => h.jsonValue());
const idle = (page) => until(page, () => window.blockPuzzle.engine().idle, undefined, 30000);

class Touch {
  constructor(cdp) { this.cdp = cdp; }
  async send(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1 })) });
  }
  start(p) { return this.send("touchStart", [p]); }
  move(p) { return this.send("touchMove", [p]); }
  end() { return this.send("touchEnd", []); }
}

async function gameScreen(browser, url, cells, pieces, { extra = {}, cpu = 1, dpr, record = true } = {}) {
  const profile = { ...PHONES["Pixel 7"], ...(dpr ? { deviceScaleFactor: dpr } : {}) };
  const context = await browser.newContext(profile);
  await context.addInitScript(seed, [KEY, cells, pieces, extra]);
  await context.addInitScript(recorder, record);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (cpu > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  await page.goto(url);
  await page.evaluate(() => window.blockPuzzle.ready);
  await until(page, () => {
    const s = window.blockPuzzle.state();
    return s && s.IsPlaying && !s.IsLock && s.slots.some((p) => p && p.CanUse);
  });
  await idle(page);
  return { context, page, cdp, touch: new Touch(cdp) };
}

const toClient = (page, [x, y]) => page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), [x, y]);

// Picks up the piece in `slot` and carries it towards `cell` (held 2 units above the finger).
async function carry(page, touch, slot, cell, steps = 8) {
  const s = await page.evaluate(() => window.blockPuzzle.state());
  const from = await toClient(page, s.slots[slot].pos);
  const [cx, cy] = await page.evaluate((i) => window.blockPuzzle.cell(i), cell);
  const to = await toClient(page, [cx, cy - 2]);
  await touch.start(from);
  await page.waitForTimeout(100);
  for (let i = 1; i <= steps; i++) {
    await touch.move({ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
    await page.waitForTimeout(40);
  }
  await page.waitForTimeout(300);
}

async function gpuSeconds(cdpBrowser) {
  const { processInfo } = await cdpBrowser.send("SystemInfo.getProcessInfo");
  return processInfo.filter((p) => p.type === "GPU").reduce((t, p) => t + p.cpuTime, 0);
}

// The figures compared are measured interleaved, three times each, and their medians taken:
// the machine's load drifts over a round, and a frame measured a minute after its reference
// would carry that drift into the ratio.
const INTERLEAVED = 3;

async function gpuRound(browser, url) {
  const cdpBrowser = await browser.newBrowserCDPSession();
  // GPU-process CPU per call of `draw` (k repeats a call makes), over 1.5 s and 1 s of it at least.
  const timed = async (draw, k) => {
    const before = await gpuSeconds(cdpBrowser);
    let n = 0;
    const t0 = Date.now();
    while (Date.now() - t0 < 1500 || (await gpuSeconds(cdpBrowser)) - before < 1) {
      await draw();
      n += k;
    }
    return ((await gpuSeconds(cdpBrowser)) - before) * 1000 / n;
  };
  const cost = async (page, frames) => {
    const handle = await page.evaluateHandle((f) => f, frames);  // stays in the page
    return timed(() => page.evaluate(([f, k]) => window.__replay(f, k), [handle, 4]), 4);
  };
  // Each of `named` (name -> frames, or "quad" for the reference) measured in turn, then again.
  const interleaved = async (page, named) => {
    const out = {};
    for (let i = 0; i < INTERLEAVED; i++)
      for (const [name, frames] of Object.entries(named))
        (out[name] = out[name] || []).push(frames === "quad"
          ? await timed(() => page.evaluate((k) => window.__bareQuad(k), 8), 8)
          : await cost(page, frames));
    for (const name of Object.keys(out)) out[name] = median(out[name]);
    return out;
  };
  const last = (page) => page.evaluateHandle(() => [window.__last]);
  const compose = async (page, what) => {
    const c = await page.evaluate(() => window.__compose(window.__last));
    say(`  ${what}: ${c.quads} quads covering ${(c.atlas + c.text + c.shape + c.kept).toFixed(2)} screens (sprites ${c.atlas.toFixed(2)}, ` +
      `text ${c.text.toFixed(2)}, shapes by the shader ${c.shape.toFixed(2)}, kept shapes ${c.kept.toFixed(2)}), ${c.fills} shape-page fills` +
      `${c.big ? "; big quads (mode, screens, on screen): " + c.big.join(", ") : ""}` +
      `${c.live ? "; shader-drawn shapes (row, width, height in pixels): " + c.live.map((v) => v.slice(0, 3).join(" ")).join(", ") : ""}`);
  };

  // A resting board, then a piece dragged over it.
  let g = await gameScreen(browser, url, CHECKER, [0, 0, 1], { extra: { best_score: 10 } });
  const boardFrame = await last(g.page);
  await compose(g.page, "resting board");
  // Both singles land (the first recorded while carried over the board, its landing shown)
  // and the game ends past the best: the high-score popup, at its busiest (frames of its
  // first seconds, a dozen of them measured) and at rest.
  let draggedFrame = null;
  for (const [slot, cell] of [[0, 1], [1, 3]]) {
    await until(g.page, (i) => { const s = window.blockPuzzle.state(); return s.slots[i] && s.slots[i].CanUse && !s.IsLock; }, slot);
    await idle(g.page);
    await carry(g.page, g.touch, slot, cell);
    if (!slot) {
      draggedFrame = await last(g.page);
      await compose(g.page, "dragged piece");
    }
    await g.touch.end();
    await until(g.page, (n) => window.blockPuzzle.state().Score >= n, 51 + slot);
  }
  await until(g.page, () => window.blockPuzzle.state().visible.includes("popupHighscore"));
  await g.page.evaluate(() => { window.__all = []; window.__keepAll = true; });
  // A celebration that never ends is measured over its first 15 s.
  const rested = await until(g.page, () => window.blockPuzzle.engine().idle, undefined, 15000).then(() => true, () => false);
  const popupFrames = await g.page.evaluate(() => { window.__keepAll = false; return window.__all.length; });
  const popupFrame = await last(g.page);
  await compose(g.page, "high-score popup, last frame");
  let popupBusiest = 0, busiestAt = 0;
  for (let i = 0; i < popupFrames; i += Math.max(1, Math.floor(popupFrames / 12))) {
    const c = await cost(g.page, await g.page.evaluateHandle((k) => [window.__all[k]], i));
    if (c > popupBusiest) [popupBusiest, busiestAt] = [c, i];
  }
  if (popupFrames) {
    await g.page.evaluate((k) => { window.__last = window.__all[k]; }, busiestAt);
    await compose(g.page, `high-score popup, its busiest frame (${busiestAt + 1} of ${popupFrames})`);
  }
  // The board, the dragged piece, the popup at rest and the reference quad (drawn in the same
  // context at the same size), interleaved.
  const m = await interleaved(g.page, { board: boardFrame, dragged: draggedFrame, popup: popupFrame, quad: "quad" });
  await g.context.close();

  // A six-line clear: every frame from the drop to rest, each replayed on its own; then the
  // costliest against the resting board, interleaved.
  g = await gameScreen(browser, url, SIX, [10, 0, 0]);
  const restFrame = await last(g.page);
  await carry(g.page, g.touch, 0, 9);
  await g.page.evaluate(() => { window.__all = []; window.__keepAll = true; });
  await g.touch.end();
  await until(g.page, () => window.blockPuzzle.state().board.slice(0, 24).every((v) => v === -1));
  await idle(g.page);
  const clearFrames = await g.page.evaluate(() => { window.__keepAll = false; return window.__all.length; });
  const clearCosts = [];
  for (let i = 0; i < clearFrames; i++) clearCosts.push(await cost(g.page, await g.page.evaluateHandle((k) => [window.__all[k]], i)));
  const shaderFrames = await g.page.evaluate(() => window.__all.filter((calls) => window.__compose(calls).shape > 0).length);
  const worstAt = clearCosts.indexOf(Math.max(...clearCosts));
  await g.page.evaluate((k) => { window.__last = window.__all[k]; }, worstAt);
  await compose(g.page, `six-line clear, its costliest frame (${worstAt + 1} of ${clearFrames})`);
  const c = await interleaved(g.page, { rest: restFrame, worst: await last(g.page) });
  await g.context.close();

  say(`GPU-process CPU per frame (Pixel 7, ratio 2.625, software GL; medians of ${INTERLEAVED} interleaved): bare full-screen quad ${ms(m.quad)}, ` +
    `resting board ${ms(m.board)}, dragged piece ${ms(m.dragged)} (${(m.dragged / m.quad).toFixed(2)}x the quad; goal <= 2.5x)`);
  say(`  high-score popup: ${rested ? "at rest" : "its last frame"} ${ms(m.popup)} (${(m.popup / m.board).toFixed(2)}x the board; goal <= 1.5x), ` +
    `busiest of its celebration ${ms(popupBusiest)} (measured alone), ${popupFrames} frames drawn ${rested ? "before it rested" : "in 15 s, and it had not rested"}`);
  say(`  six-line clear: ${clearFrames} frames drawn, resting board ${ms(c.rest)}, costliest frame ${ms(c.worst)} (${(c.worst / c.rest).toFixed(2)}x; ` +
    `goal <= 2x), median of all frames ${ms(median(clearCosts))} (each measured alone); ${shaderFrames} frames drew shapes by the shader`);
  return { popup: m.popup / m.board, dragged: m.dragged / m.quad, clear: c.worst / c.rest };
}

// The ratios hold "with margin" only if they hold in every round: each round's, then their
// median and range.
async function gpuFigures(browser, url) {
  const rounds = [];
  for (let i = 0; i < GPU_ROUNDS; i++) {
    say(`GPU round ${i + 1} of ${GPU_ROUNDS}`);
    rounds.push(await gpuRound(browser, url));
  }
  const sum = (key, goal) => {
    const xs = rounds.map((r) => r[key]);
    return `${median(xs).toFixed(2)}x (${Math.min(...xs).toFixed(2)}-${Math.max(...xs).toFixed(2)}; goal <= ${goal}x): ${xs.map((x) => x.toFixed(2)).join(" ")}`;
  };
  say(`GPU ratios over ${rounds.length} rounds, median (range): popup / board ${sum("popup", 1.5)}; ` +
    `dragged / bare quad ${sum("dragged", 2.5)}; worst six-line frame / board ${sum("clear", 2)}`);
}

// --- idle ------------------------------------------------------------------------------------

// Main-thread task time and the CPU of every process over `seconds`, for a page left alone.
async function minuteAlone(browser, url, prepare, init) {
  const cdpBrowser = await browser.newBrowserCDPSession();
  const context = await browser.newContext({ ...PHONES["Pixel 7"] });
  if (init) await context.addInitScript(...init);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(url);
  await prepare(page, new Touch(cdp));
  await cdp.send("Performance.enable");
  const task = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const cpu = async () => (await cdpBrowser.send("SystemInfo.getProcessInfo")).processInfo.reduce((t, p) => t + p.cpuTime, 0);
  const t0 = await task(), c0 = await cpu();
  await page.waitForTimeout(SECONDS * 1000);
  const t1 = await task(), c1 = await cpu();
  await context.close();
  return { main: (t1 - t0) * 1000, cpu: c1 - c0 };
}

const LOOP_PAGE = `<!doctype html><html><head><meta charset="utf-8"></head><body style="margin:0;height:100vh"><script>
addEventListener("touchend", function () {
  if (window.__ctx) return;
  var ctx = window.__ctx = new AudioContext(), n = ctx.sampleRate * 4, b = ctx.createBuffer(1, n, ctx.sampleRate), d = b.getChannelData(0);
  for (var i = 0; i < n; i++) d[i] = 0.2 * Math.sin(i * 2 * Math.PI * 220 / ctx.sampleRate);
  var s = ctx.createBufferSource(); s.buffer = b; s.loop = true; s.connect(ctx.destination); s.start();
});
</script></body></html>`;

async function idleFigures(browser, url, bareUrl) {
  // A game at rest with its music: a touch on an empty spot of the home screen (ignored there
  // for its first seconds) unlocks audio, and the first visit goes on to the game by itself.
  const tapCorner = async (page, touch) => {
    const p = { x: 20, y: 420 };
    await touch.start(p);
    await page.waitForTimeout(50);
    await touch.end();
  };
  let music = "";
  const home = await minuteAlone(browser, url, async (page, touch) => {
    await page.evaluate(() => window.blockPuzzle.ready);
    await tapCorner(page, touch);
    await until(page, () => window.blockPuzzle.engine().audio === "running" && window.blockPuzzle.state().IsPlaying);
    await idle(page);
    music = await page.evaluate(() => `${window.blockPuzzle.state().music} via ${window.blockPuzzle.engine().audioPath}`);
  }, [seed, [KEY, CHECKER, [0, 0, 1], {}]]);
  const bare = await minuteAlone(browser, bareUrl, async (page, touch) => {
    await tapCorner(page, touch);
    await until(page, () => window.__ctx && window.__ctx.state === "running");
  });
  say(`${SECONDS} s alone with music on (${music}): a game at rest, main thread ${home.main.toFixed(0)} ms (goal <= ${(150 * SECONDS / 60).toFixed(0)} ms), ` +
    `CPU ${home.cpu.toFixed(2)} s; bare page looping an AudioBuffer ${bare.main.toFixed(0)} ms, CPU ${bare.cpu.toFixed(2)} s; ` +
    `ours / bare CPU ${(home.cpu / bare.cpu).toFixed(2)} (goal <= 2)`);
}

// --- touch to frame at 4x CPU ----------------------------------------------------------------

// The two timed touches on a game screen: a drag start (the press on a waiting piece, then its
// first move) and a pause tap (Pause opens its popup). `around(name, act)` wraps each timed act
// (touchtrace.js records a trace there). Answers each one's touch -> frame on screen.
async function touchActs(g, around = (name, act) => act()) {
  const s = await g.page.evaluate(() => window.blockPuzzle.state());
  const from = await toClient(g.page, s.slots[0].pos);
  await g.page.evaluate(() => { window.__latency = []; });
  await around("drag", async () => {
    await g.touch.start(from);
    await until(g.page, () => window.__latency.length > 0);
  });
  const drag = await g.page.evaluate(() => window.__latency[0]);
  await g.touch.end();
  await idle(g.page);
  const at = await g.page.evaluate(() => window.blockPuzzle.state().buttons.btPause);
  const c = await toClient(g.page, at);
  await g.page.evaluate(() => { window.__latency = []; window.__timeFrom = "touchend"; });
  await g.touch.start(c);
  await g.page.waitForTimeout(60);
  await g.page.evaluate(() => { window.__latency = []; window.__touchAt = window.__shownFrom = 0; });
  await around("tap", async () => {
    await g.touch.end();
    await until(g.page, () => window.blockPuzzle.state().visible.includes("popupPause") && window.__latency.length > 0);
  });
  const tap = await g.page.evaluate(() => window.__latency[0]);
  return { drag, tap };
}

async function latencyFigures(browser, url) {
  const drag = [], tap = [];
  for (let round = 0; round < LATENCY_ROUNDS; round++) {
    const g = await gameScreen(browser, url, CHECKER, [0, 0, 1], { cpu: 4, record: false });
    const t = await touchActs(g);
    drag.push(t.drag);
    tap.push(t.tap);
    await g.context.close();
  }
  const all = (xs) => xs.map((x) => x.toFixed(0)).join(" ");
  say(`touch -> its frame on screen at 4x CPU (Pixel 7's own ratio, median of ${drag.length}): drag start ${ms(median(drag))}, ` +
    `pause tap -> popup ${ms(median(tap))} (goal <= 100 ms each); drag ${all(drag)}, tap ${all(tap)}`);
}

// --- the run ---------------------------------------------------------------------------------

async function main() {
  if (!fs.existsSync(path.join(DIST, "payload.json"))) throw new Error(`no web bundle in ${DIST}: run scripts/build-web.sh`);
  const p = JSON.parse(fs.readFileSync(path.join(DIST, "payload.json"), "utf8"));
  say(`bundle ${p.version}: first visit ${(p.total.gzip / 1024).toFixed(1)} KB gzip, ${(p.total.brotli / 1024).toFixed(1)} KB brotli ` +
    `(goal <= 150 KB gzip): ${p.files.map((f) => `${f.file} ${(f.gzip / 1024).toFixed(1)}`).join(", ")}`);
  const browser = await launch();
  const dir = startup.site();
  fs.mkdirSync(path.join(dir, "loop"));
  fs.writeFileSync(path.join(dir, "loop/index.html"), LOOP_PAGE);
  const srv = await createServer({ dir, encodings: ["gzip"] }).listen();
  try {
    const game = srv.url + "game/";
    if (part("start")) startup.reportFrames("Pixel 7, 127.0.0.1, gzip", await startup.sideBySide(browser, srv.url, false));
    if (part("gpu")) await gpuFigures(browser, game);
    if (part("latency")) await latencyFigures(browser, game);
    if (part("idle")) await idleFigures(browser, game, srv.url + "loop/");
  } finally {
    srv.server.close();
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  if (LIGHTHOUSE) {
    const lh = await createServer({ dir: DIST }).listen();
    try {
      const runs = [];
      for (let i = 0; i < 3; i++) runs.push(await startup.lighthouse(lh.url));
      say(`Lighthouse 12 (mobile, three runs): performance ${runs.map((r) => r.perf).join(" / ")}, accessibility ` +
        `${runs.map((r) => r.a11y).join(" / ")}, best practices ${runs.map((r) => r.bp).join(" / ")}; LCP ` +
        `${runs.map((r) => r.lcp.toFixed(0)).join(" / ")} ms, TBT ${runs.map((r) => r.tbt.toFixed(0)).join(" / ")} ms` +
        `${runs.some((r) => r.failed.length) ? "; audits below 0.9: " + [...new Set(runs.flatMap((r) => r.failed))].join(", ") : ""}`);
      for (const r of runs) say(`  long tasks (start+ms): ${r.long.join(" ")}; main thread: ${r.work.join(", ")}`);
    } finally {
      lh.server.close();
    }
  }
  fs.mkdirSync(OUT, { recursive: true });
  fs.writeFileSync(path.join(OUT, "cool.txt"), lines.join("\n") + "\n");
}

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}

module.exports = { CHECKER, gameScreen, toClient, until, idle, touchActs };

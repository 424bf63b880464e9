// What splitting the wasm would take off a first visit: a prototype measurement.
//   node bench/web/split-probe.js profile DIST WASM OUT.prof [fresh|play]
//     serves DIST with WASM (an instrumented module) in place of blockpuzzle.wasm, runs a first
//     session in headless Chromium and writes the functions it ran as a wasm-split profile.
//   node bench/web/split-probe.js run DIST PRIMARY SECONDARY lazy|eager [CPU]
//     serves DIST with the two halves and plays a session that reaches the screens a first game
//     never opens, reporting when and how the second half came in.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const lib = require("../../tests/web/lib.js");
const { createServer } = require("../../apps/web/serve.js");

const KEY = "blockpuzzle.settings";

// A copy of the bundle with the given files put in (their stale .gz/.br twins dropped).
function distWith(dist, files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "bp-split-"));
  fs.cpSync(dist, dir, { recursive: true });
  for (const [name, src] of Object.entries(files)) {
    fs.copyFileSync(src, path.join(dir, name));
    // Fresh twins, as the bundle ships them: the server then only sends bytes.
    const bytes = fs.readFileSync(src);
    fs.writeFileSync(path.join(dir, name + ".gz"), zlib.gzipSync(bytes, { level: 9 }));
    fs.writeFileSync(path.join(dir, name + ".br"), zlib.brotliCompressSync(bytes));
  }
  return dir;
}

// Runs in the page before its own script: keeps the instance the page makes, and in split mode
// hands the primary its placeholder imports, which load the second half on first call.
function hook(mode) {
  const split = { mode, instance: null, loaded: null, calls: [], stalls: [], loadMs: null };
  window.__split = split;
  const tableOf = (ex) => Object.values(ex).find((v) => v instanceof WebAssembly.Table);
  const imports2 = () => ({ primary: split.instance.exports });
  const loadSync = () => {
    // A synchronous fetch on the main thread can only hand back text: bytes as x-user-defined.
    const t0 = performance.now();
    const xhr = new XMLHttpRequest();
    xhr.open("GET", "blockpuzzle.deferred.wasm", false);
    xhr.overrideMimeType("text/plain; charset=x-user-defined");
    xhr.send(null);
    const s = xhr.responseText, bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i) & 0xff;
    const t1 = performance.now();
    new WebAssembly.Instance(new WebAssembly.Module(bytes), imports2());
    const t2 = performance.now();
    split.loaded = "sync";
    split.stalls.push({ fetchMs: t1 - t0, compileMs: t2 - t1, bytes: bytes.length });
  };
  const placeholders = new Proxy({}, {
    get(target, prop) {
      return function (...args) {
        split.calls.push({ index: String(prop), at: performance.now(), loaded: split.loaded });
        if (!split.loaded) loadSync();
        return tableOf(split.instance.exports).get(Number(prop))(...args);
      };
    },
  });
  const keep = (p) => p.then((r) => { split.instance = r.instance || r; return r; });
  const streaming = WebAssembly.instantiateStreaming, plain = WebAssembly.instantiate;
  const add = (imports) => (mode === "profile" ? imports : Object.assign(imports, { placeholder: placeholders }));
  WebAssembly.instantiateStreaming = (src, imports) => keep(streaming.call(WebAssembly, src, add(imports)));
  WebAssembly.instantiate = (src, imports) =>
    (src instanceof WebAssembly.Module ? plain.call(WebAssembly, src, imports) : keep(plain.call(WebAssembly, src, add(imports))));
  // Eager: the second half is fetched and compiled off the main thread once the first frame is
  // up; only the instantiation (a table write) runs on it.
  split.eager = () => {
    const t0 = performance.now();
    return WebAssembly.compileStreaming(fetch("blockpuzzle.deferred.wasm")).then((m) => {
      if (split.loaded) return;
      const t1 = performance.now();
      new WebAssembly.Instance(m, imports2());
      split.loaded = "eager";
      split.loadMs = { fetchCompile: t1 - t0, instantiate: performance.now() - t1 };
    });
  };
}

async function start(dist, files, mode, seedStore, cpu = 1) {
  const dir = distWith(dist, files);
  const srv = await createServer({ dir }).listen();
  const browser = await lib.launch();
  const context = await browser.newContext({ ...lib.PHONES["Pixel 7"] });
  if (seedStore) await context.addInitScript(lib.pastTutorial, KEY);
  await context.addInitScript(hook, mode);
  // The CPU is slowed before the page loads, so the first frame's figure is a slow phone's too.
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  if (cpu > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  await page.goto(srv.url + "?seed=424242");
  const { firstFrameMs } = await page.evaluate(() => window.blockPuzzle.ready);
  const close = async () => { await browser.close(); srv.server.close(); fs.rmSync(dir, { recursive: true, force: true }); };
  return { page, context, firstFrameMs, close };
}

async function drops(page, n) {
  const touch = await lib.Touch.of(page);
  for (let i = 0; i < n; i++) {
    const s = await lib.settled(page);
    const [p] = lib.placements(s);
    if (!p) break;
    await lib.drop(page, touch, p);
    await lib.frames(page, 60);
  }
}

async function profile(dist, wasm, out, kind) {
  const r = await start(dist, { "blockpuzzle.wasm": wasm }, "profile", kind !== "fresh");
  const { page } = r;
  if (kind === "fresh") {
    // A first visit: home, PLAY by keys once the home screen's guard is past (the first arrow
    // rings PLAY), and the tutorial's boards played as far as the bot gets.
    await page.waitForTimeout(5500);
    for (const k of ["ArrowDown", "Enter"]) { await page.keyboard.press(k); await page.waitForTimeout(150); }
    await drops(page, 3).catch((e) => console.log(`tutorial: ${e.message.split("\n")[0]}`));
  } else {
    await drops(page, 4);
  }
  const st = await page.evaluate(() => window.blockPuzzle.state());
  console.log(`profile ${kind}: score ${st && st.Score}, screens ${st && st.visible.slice(0, 6).join(" ")}`);
  const bytes = await page.evaluate(() => {
    const ex = window.__split.instance.exports;
    const mem = Object.values(ex).find((v) => v instanceof WebAssembly.Memory);
    const at = 15 << 20, room = 1 << 16;  // above the heap's high-water mark (~8.2 MB)
    const n = ex.__write_profile(at, room);
    return Array.from(new Uint8Array(mem.buffer, at, n));
  });
  fs.writeFileSync(out, Buffer.from(bytes));
  console.log(`profile ${kind}: ${bytes.length} bytes -> ${out}; errors: ${JSON.stringify(r.page.errors)}`);
  await r.close();
}

async function run(dist, primary, secondary, mode, cpu) {
  const r = await start(dist, { "blockpuzzle.wasm": primary, "blockpuzzle.deferred.wasm": secondary }, mode, true, cpu);
  const { page } = r;
  if (mode === "eager") await page.evaluate(() => window.__split.eager());  // "whole": the unsplit module
  await drops(page, 3);
  const afterGame = await page.evaluate(() => ({ calls: window.__split.calls.length, loaded: window.__split.loaded }));
  // The screens a first game does not open, by keys: pause (the back key), HOME, then the two
  // round buttons under PLAY (settings on the left, the other on the right).
  const shots = [];
  const visible = (name) => lib.until(page, (n) => window.blockPuzzle.state().visible.includes(n) || null, name, 15000);
  const keys = async (...ks) => { for (const k of ks) { await page.keyboard.press(k); await page.waitForTimeout(150); } };
  const shot = async () => {
    await page.waitForTimeout(800);
    const file = path.join(os.tmpdir(), `split-${mode}-${cpu}-${shots.length}.png`);
    await page.screenshot({ path: file });
    shots.push(file);
  };
  await keys("Escape");
  await visible("popupPause");
  await shot();
  await keys("ArrowDown", "ArrowDown", "ArrowDown", "Enter");
  await visible("LHome");
  await page.waitForTimeout(5300);  // the home screen's guard
  await shot();
  await keys("ArrowDown", "ArrowDown", "ArrowLeft", "Enter");
  await visible("popupSetting");
  await shot();
  await keys("Escape");
  await page.waitForTimeout(1000);
  await keys("ArrowDown", "ArrowDown", "ArrowRight", "Enter");
  await shot();
  const screens = await page.evaluate(() => window.blockPuzzle.state().visible);
  const split = await page.evaluate(() => ({ ...window.__split, instance: undefined }));
  const state = await page.evaluate(() => window.blockPuzzle.state());
  const errs = (await page.evaluate(() => window.blockPuzzle.log())).filter((l) => /^ERROR/.test(l));
  console.log(JSON.stringify({ mode, cpu, firstFrameMs: r.firstFrameMs, afterGame, loaded: split.loaded,
    calls: split.calls.length, firstCall: split.calls[0], stalls: split.stalls, eager: split.loadMs,
    score: state && state.Score, screens, pageErrors: page.errors, logErrors: errs, shots }, null, 1));
  await r.close();
}

const [cmd, ...rest] = process.argv.slice(2);
const main = cmd === "profile" ? () => profile(rest[0], rest[1], rest[2], rest[3] || "play")
  : cmd === "run" ? () => run(rest[0], rest[1], rest[2], rest[3] || "lazy", Number(rest[4] || 1))
  : null;
if (!main) {
  console.error("usage: split-probe.js profile DIST WASM OUT [fresh|play] | run DIST PRIMARY SECONDARY lazy|eager [CPU]");
  process.exit(2);
}
main().catch((e) => { console.error(e); process.exit(1); });

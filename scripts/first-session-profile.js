// Writes apps/web/deferred-functions.txt: the wasm functions a player's first sessions never
// run, which the bundle moves into blockpuzzle.deferred.wasm (fetched only when one is called).
//   node scripts/first-session-profile.js [BUILD_DIR]      (after scripts/build-web.sh)
// It instruments the whole module the bundle kept (BUILD_DIR/apps/web/blockpuzzle.whole.wasm,
// named), plays three sessions through the page in headless Chromium (a fresh store through
// the tutorial; a store past it through a drop, pause and home; a saved game to its end, the
// high-score and game-over popups and a second game), and splits on what they ran.
// Rerun it when a first session comes to need a deferred function (the page test says so).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");
const ROOT = path.resolve(__dirname, "..");
const lib = require(path.join(ROOT, "tests/web/lib.js"));
const { createServer } = require(path.join(ROOT, "apps/web/serve.js"));
const { WASM_FEATURES } = require(path.join(ROOT, "apps/web/split.js"));

const KEY = "blockpuzzle.settings";
const BUILD = path.resolve(process.argv[2] || path.join(ROOT, "build-web"));
const WHOLE = path.join(BUILD, "apps/web/blockpuzzle.whole.wasm");
const DIST = path.join(BUILD, "dist");
const LIST = path.join(ROOT, "apps/web/deferred-functions.txt");
const KEEP = /Sav|Stor|Pause|[Vv]isib|Persist|Journal/;

// Keeps the instance the page makes, to read the profile out of it.
function keepInstance() {
  const keep = (p) => p.then((r) => { window.__instance = r.instance || r; return r; });
  const streaming = WebAssembly.instantiateStreaming, plain = WebAssembly.instantiate;
  WebAssembly.instantiateStreaming = (src, imports) => keep(streaming.call(WebAssembly, src, imports));
  WebAssembly.instantiate = (src, imports) =>
    (src instanceof WebAssembly.Module ? plain.call(WebAssembly, src, imports) : keep(plain.call(WebAssembly, src, imports)));
}

async function drops(page, touch, n) {
  for (let i = 0; i < n; i++) {
    const s = await lib.settled(page);
    const [p] = lib.placements(s);
    if (!p) break;
    await lib.drop(page, touch, p);
    await lib.frames(page, 60);
  }
}
const shows = (page, name) => lib.until(page, (n) => window.blockPuzzle.state().visible.includes(n) || null, name, 20000);
async function keys(page, ...ks) {
  for (const k of ks) { await page.keyboard.press(k); await page.waitForTimeout(200); }
}
async function tap(page, touch, name) {
  const at = await lib.until(page, (n) => (window.blockPuzzle.state().buttons || {})[n], name, 20000);
  await touch.start([await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), at)]);
  await lib.frames(page, 4);
  await touch.end();
  await lib.frames(page, 2);
}

// The page hidden and shown again, as when the player switches apps: the game saves.
async function hideAndShow(page) {
  await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
  await page.waitForTimeout(300);
  await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
  await lib.frames(page, 10);
}

const SESSIONS = {
  async fresh(page, touch) {
    await page.waitForTimeout(5500);  // the home screen's guard
    await keys(page, "ArrowDown", "Enter");
    await page.waitForTimeout(6000);  // the hand shows the move, again and again
    await hideAndShow(page);
    await drops(page, touch, 3).catch((e) => console.log(`tutorial: ${e.message.split("\n")[0]}`));
    await hideAndShow(page);
  },
  async play(page, touch) {
    await drops(page, touch, 4);
    await hideAndShow(page);
    await keys(page, "Escape");
    await shows(page, "popupPause");
    await keys(page, "Escape");
    await lib.frames(page, 30);
    await drops(page, touch, 1);
    await keys(page, "Escape");
    await shows(page, "popupPause");
    await keys(page, "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
    await shows(page, "LHome");
    await page.waitForTimeout(5500);
    await hideAndShow(page);
  },
  async end(page, touch) {
    for (let i = 0; i < 2; i++) await drops(page, touch, 1);
    await shows(page, "popupHighscore");
    await page.waitForTimeout(2000);
    await tap(page, touch, "btOk");
    await shows(page, "popupGameOver");
    await page.waitForTimeout(2000);
    await hideAndShow(page);
    await tap(page, touch, "btReplay");
    await drops(page, touch, 2);
    await hideAndShow(page);
  },
};

async function profileOf(instrumented, kind, out) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "bp-profile-"));
  fs.cpSync(DIST, dir, { recursive: true });
  for (const f of fs.readdirSync(dir)) if (/^blockpuzzle\.(deferred\.)?wasm/.test(f)) fs.rmSync(path.join(dir, f));
  fs.copyFileSync(instrumented, path.join(dir, "blockpuzzle.wasm"));
  const srv = await createServer({ dir }).listen();
  const browser = await lib.launch();
  try {
    const context = await browser.newContext({ ...lib.PHONES["Pixel 7"] });
    if (kind === "play") await context.addInitScript(lib.pastTutorial, KEY);
    if (kind === "end") await context.addInitScript(lib.seedEndgame, KEY);
    await context.addInitScript(keepInstance);
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(srv.url + "?seed=424242");
    await page.evaluate(() => window.blockPuzzle.ready);
    await SESSIONS[kind](page, await lib.Touch.of(page));
    const bytes = await page.evaluate(() => {
      const ex = window.__instance.exports;
      const mem = Object.values(ex).find((v) => v instanceof WebAssembly.Memory);
      const at = mem.buffer.byteLength - (1 << 16);  // the top of memory, far above the heap's use
      return Array.from(new Uint8Array(mem.buffer, at, ex.__write_profile(at, 1 << 16)));
    });
    if (errors.length) throw new Error(`${kind}: page errors ${JSON.stringify(errors)}`);
    fs.writeFileSync(out, Buffer.from(bytes));
    const st = await page.evaluate(() => window.blockPuzzle.state());
    console.log(`${kind}: score ${st.Score}, showing ${st.visible.slice(0, 5).join(" ")}`);
  } finally {
    await browser.close();
    srv.server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function main() {
  if (!fs.existsSync(WHOLE)) throw new Error(`no ${WHOLE}: run scripts/build-web.sh first`);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "bp-split-"));
  const wasmSplit = (...a) => execFileSync("wasm-split", [...WASM_FEATURES, ...a], { encoding: "utf8", maxBuffer: 64 << 20 });
  const instrumented = path.join(tmp, "instrumented.wasm");
  wasmSplit("--instrument", WHOLE, "-o", instrumented);
  const profiles = [];
  for (const kind of Object.keys(SESSIONS)) {
    profiles.push(path.join(tmp, kind + ".prof"));
    await profileOf(instrumented, kind, profiles.at(-1));
  }
  const merged = path.join(tmp, "merged.prof");
  wasmSplit("--merge-profiles", ...profiles, "-o", merged);
  // The split's report (on stderr) names what it keeps and what it moves.
  const run = spawnSync("wasm-split", [...WASM_FEATURES, WHOLE, "--profile=" + merged, "-o1", path.join(tmp, "a.wasm"),
    "-o2", path.join(tmp, "b.wasm"), "--verbose"], { encoding: "utf8", maxBuffer: 64 << 20 });
  if (run.status !== 0) throw new Error(`wasm-split: ${run.stderr}`);
  const log = run.stdout + run.stderr;
  if (process.env.BP_KEEP) fs.writeFileSync(path.join(tmp, "log.txt"), log);
  const list = (head) => {
    const line = log.split("\n").find((l) => l.startsWith(head));
    return line ? line.slice(head.length).split(", ").filter(Boolean) : [];
  };
  // The store's and the save's code stays whatever a session ran: a page being hidden may not
  // fetch, and a store that needs mending must mend without the network.
  const names = list("Splitting out functions: ").filter((n) => !KEEP.test(n.split("%28")[0])).sort();
  fs.writeFileSync(LIST, names.join("\n") + "\n");
  console.log(`${names.length} functions deferred -> ${path.relative(ROOT, LIST)}`);
  if (!process.env.BP_KEEP) fs.rmSync(tmp, { recursive: true, force: true }); else console.log(tmp);
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });

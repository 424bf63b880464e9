// Writes apps/web/deferred-functions.txt: the wasm functions a player's first sessions never
// run, which the bundle moves into blockpuzzle.deferred.wasm (fetched only when one is called).
//   node scripts/first-session-profile.js [BUILD_DIR]      (after scripts/build-web.sh)
// It instruments the whole module the bundle kept (BUILD_DIR/apps/web/blockpuzzle.whole.wasm,
// named) and plays the first sessions of tests/web/twin.js twice each in headless Chromium, on
// a page that no test hook touches (a twin page beside it works out the moves), and splits on
// what that page ran. The store's and the save's code stays in the first part regardless.
// Rerun it when a first session comes to need a deferred function (tests/web/deferred.test.js
// says so).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");
const ROOT = path.resolve(__dirname, "..");
const lib = require(path.join(ROOT, "tests/web/lib.js"));
const { createServer } = require(path.join(ROOT, "apps/web/serve.js"));
const { WASM_FEATURES } = require(path.join(ROOT, "apps/web/split.js"));
const { Twin, FIRST_SESSIONS } = require(path.join(ROOT, "tests/web/twin.js"));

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

// Serves DIR; answers the address and a close.
async function served(dir) {
  const srv = await createServer({ dir }).listen();
  return { url: srv.url, close: () => srv.server.close() };
}

// One session played twice over, each time by a lead page on the bundle and a quiet page on the
// instrumented copy (see tests/web/twin.js); answers the quiet page's profile each time.
async function profileOf(leadUrl, quietUrl, [name, seedStore, play]) {
  const out = [];
  const browser = await lib.launch();
  try {
    for (let round = 0; round < 2; round++) {
      const pages = [];
      for (const url of [leadUrl, quietUrl]) {
        const context = await browser.newContext({ ...lib.PHONES["Pixel 7"] });
        if (seedStore) await context.addInitScript(seedStore, KEY);
        if (url === quietUrl) await context.addInitScript(keepInstance);
        const page = await context.newPage();
        page.errors = [];
        page.on("pageerror", (e) => page.errors.push(String(e)));
        pages.push(page);
      }
      await Promise.all(pages.map((page) => page.goto((page === pages[0] ? leadUrl : quietUrl) + "?seed=424242")));
      await Promise.all(pages.map((page) => page.evaluate(() => window.blockPuzzle.ready)));
      const twin = await Twin.of(pages[0], pages[1]);
      await play(twin);
      out.push(Buffer.from(await pages[1].evaluate(() => {
        const ex = window.__instance.exports;
        const mem = Object.values(ex).find((v) => v instanceof WebAssembly.Memory);
        const at = mem.buffer.byteLength - (1 << 16);  // the top of memory, far above the heap's use
        return Array.from(new Uint8Array(mem.buffer, at, ex.__write_profile(at, 1 << 16)));
      })));
      for (const page of pages) if (page.errors.length) throw new Error(`${name}: page errors ${JSON.stringify(page.errors)}`);
      console.log(`${name}, round ${round + 1}: played alike`);
      for (const page of pages) await page.context().close();
    }
  } finally {
    await browser.close();
  }
  return out;
}

async function main() {
  if (!fs.existsSync(WHOLE)) throw new Error(`no ${WHOLE}: run scripts/build-web.sh first`);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "bp-split-"));
  const wasmSplit = (...a) => execFileSync("wasm-split", [...WASM_FEATURES, ...a], { encoding: "utf8", maxBuffer: 64 << 20 });
  const instrumented = path.join(tmp, "instrumented.wasm");
  wasmSplit("--instrument", WHOLE, "-o", instrumented);
  // The quiet page's copy of the bundle carries the instrumented module, whole.
  const quietDir = path.join(tmp, "dist");
  fs.cpSync(DIST, quietDir, { recursive: true });
  for (const f of fs.readdirSync(quietDir)) if (/^blockpuzzle\.(deferred\.)?wasm/.test(f)) fs.rmSync(path.join(quietDir, f));
  fs.copyFileSync(instrumented, path.join(quietDir, "blockpuzzle.wasm"));
  const [lead, quiet] = [await served(DIST), await served(quietDir)];
  const profiles = [];
  try {
    for (const session of FIRST_SESSIONS) {
      for (const bytes of await profileOf(lead.url, quiet.url, session)) {
        profiles.push(path.join(tmp, `${profiles.length}.prof`));
        fs.writeFileSync(profiles.at(-1), bytes);
      }
    }
  } finally {
    lead.close();
    quiet.close();
  }
  const merged = path.join(tmp, "merged.prof");
  wasmSplit("--merge-profiles", ...profiles, "-o", merged);
  // The split's report (on stderr) names what it keeps and what it moves.
  const run = spawnSync("wasm-split", [...WASM_FEATURES, WHOLE, "--profile=" + merged, "-o1", path.join(tmp, "a.wasm"),
    "-o2", path.join(tmp, "b.wasm"), "--verbose"], { encoding: "utf8", maxBuffer: 64 << 20 });
  if (run.status !== 0) throw new Error(`wasm-split: ${run.stderr}`);
  const log = run.stdout + run.stderr;
  const list = (head) => {
    const line = log.split("\n").find((l) => l.startsWith(head));
    return line ? line.slice(head.length).split(", ").filter(Boolean) : [];
  };
  // The store's and the save's code stays whatever a session ran: a page being hidden may not
  // fetch, and a store that needs mending must mend without the network.
  const names = list("Splitting out functions: ").filter((n) => !KEEP.test(n.split("%28")[0])).sort();
  fs.writeFileSync(LIST, names.join("\n") + "\n");
  console.log(`${names.length} functions deferred -> ${path.relative(ROOT, LIST)}`);
  fs.rmSync(tmp, { recursive: true, force: true });
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });

// Where the start spends the main thread at 4x CPU (Pixel 7, its own ratio, no network
// throttling): a Chromium trace and a CPU profile from navigation to the frame after the first
// drawn one. Printed: every main-thread task over --min ms (start after navigation, length,
// what TBT counts of it) with its heaviest functions by self time, and the start-up phases.
// Several rounds give medians of the longest task and of the blocking sum.
// Usage: NODE_PATH=/usr/share/nodejs:tests/web/node_modules node bench/web/loadtrace.js [--rounds 3] [--min 20]
//   BP_WEB_DIST=DIR serves another bundle; BP_SYMBOLS=build-web/apps/web/blockpuzzle.js.symbols
//   names wasm functions when DIR holds the wasm as linked.
"use strict";
const fs = require("fs");
const path = require("path");

const ROOT = path.resolve(__dirname, "../..");
const DIST = path.resolve(process.env.BP_WEB_DIST || path.join(ROOT, "build-web/dist"));
const OUT = path.join(ROOT, "build-web/bench-output");
const { PHONES, launch } = require(path.join(ROOT, "tests/web/lib.js"));
const { createServer } = require(path.join(ROOT, "apps/web/serve.js"));

const argv = process.argv.slice(2);
const arg = (name, dflt) => (argv.includes(name) ? Number(argv[argv.indexOf(name) + 1]) : dflt);
const ROUNDS = arg("--rounds", 3);
const MIN_MS = arg("--min", 20);
const TOP = arg("--top", 6);
const CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.execute", "toplevel", "blink.user_timing", "loading"];

const SYMBOLS = {};
if (process.env.BP_SYMBOLS)
  for (const line of fs.readFileSync(process.env.BP_SYMBOLS, "utf8").split("\n")) {
    const at = line.indexOf(":");
    if (at > 0) SYMBOLS[line.slice(0, at)] = line.slice(at + 1);
  }
const median = (xs) => {
  const s = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};

// Self time by function over the profile samples taken between `from` and `to` (microseconds).
function selfTimes(profile, from, to, top) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = {};
  let t = profile.startTime;
  for (let i = 0; i < profile.samples.length; i++) {
    t += profile.timeDeltas[i] || 0;
    if (t < from || t > to) continue;
    const n = byId.get(profile.samples[i]);
    let name = n.callFrame.functionName || "(anonymous)";
    const m = /^\$?wasm-function\[(\d+)\]$|^\$(\d+)$/.exec(name);
    if (m) name = SYMBOLS[m[1] || m[2]] || name;
    if (name === "(idle)" || name === "(program)") continue;
    self[name] = (self[name] || 0) + (profile.timeDeltas[i + 1] || 0);
  }
  return Object.entries(self).sort((a, b) => b[1] - a[1]).slice(0, top)
    .map(([k, us]) => `${k.replace(/\\([0-9a-f]{2})/g, (_, h) => String.fromCharCode(parseInt(h, 16))).slice(0, 90)} ${(us / 1000).toFixed(1)}`).join("; ");
}

async function round(browser, url, i) {
  const context = await browser.newContext({ ...PHONES["Pixel 7"], serviceWorkers: "block" });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Profiler.start");
  const file = path.join(OUT, `load-${i}.json`);
  await browser.startTracing(page, { path: file, categories: CATEGORIES });
  await page.goto(url);
  await page.evaluate(() => window.blockPuzzle.ready.then(() => new Promise((r) => requestAnimationFrame(() => r()))));
  await page.waitForTimeout(200);
  const timings = await page.evaluate(() => window.blockPuzzle.timings());
  await browser.stopTracing();
  const { profile } = await cdp.send("Profiler.stop");
  await context.close();

  const events = JSON.parse(fs.readFileSync(file, "utf8")).traceEvents;
  const threads = {};
  for (const e of events) if (e.ph === "M" && e.name === "thread_name") threads[`${e.pid}:${e.tid}`] = e.args.name;
  const nav = events.find((e) => e.name === "navigationStart" && threads[`${e.pid}:${e.tid}`] === "CrRendererMain");
  const main = nav ? `${nav.pid}:${nav.tid}` : null;
  const t0 = nav ? nav.ts : 0;
  const firstAt = t0 + timings.firstFrameMs * 1000;
  // Outermost tasks of the page's main thread up to the first frame's end.
  let end = 0;
  const tasks = [];
  for (const e of events.filter((x) => x.ph === "X" && x.name === "RunTask" && `${x.pid}:${x.tid}` === main)
    .sort((a, b) => a.ts - b.ts)) {
    if (e.ts < end || e.ts < t0) continue;
    end = e.ts + e.dur;
    if (e.ts > firstAt + 100000) break;
    tasks.push(e);
  }
  console.log(`round ${i + 1}: first frame ${timings.firstFrameMs.toFixed(0)} ms; phases ` +
    Object.entries(timings.phases || {}).sort((a, b) => a[1] - b[1]).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(", "));
  let blocking = 0, longest = 0;
  for (const e of tasks) {
    const ms = e.dur / 1000;
    blocking += Math.max(0, ms - 50);
    longest = Math.max(longest, ms);
    if (ms < MIN_MS) continue;
    console.log(`  task at ${((e.ts - t0) / 1000).toFixed(0).padStart(5)} ms: ${ms.toFixed(1).padStart(6)} ms` +
      `${ms > 50 ? ` (blocks ${(ms - 50).toFixed(0)})` : ""} — ${selfTimes(profile, e.ts, e.ts + e.dur, TOP)}`);
  }
  console.log(`  longest ${longest.toFixed(1)} ms, blocking sum ${blocking.toFixed(0)} ms`);
  return { longest, blocking, first: timings.firstFrameMs };
}

async function main() {
  fs.mkdirSync(OUT, { recursive: true });
  const browser = await launch();
  const srv = await createServer({ dir: DIST, encodings: ["gzip"] }).listen();
  try {
    const got = [];
    for (let i = 0; i < ROUNDS; i++) got.push(await round(browser, srv.url, i));
    console.log(`median of ${ROUNDS}: longest task ${median(got.map((g) => g.longest)).toFixed(1)} ms, blocking sum ` +
      `${median(got.map((g) => g.blocking)).toFixed(0)} ms, first frame ${median(got.map((g) => g.first)).toFixed(0)} ms`);
  } finally {
    srv.server.close();
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

// Where the frame after a touch spends its time (cool.js --only latency gives the figure): a
// Chromium trace and a CPU profile of a drag start and of a pause tap at 4x CPU (Pixel 7, its
// own ratio). The traces go to build-web/bench-output/touch-*.json (open them in the browser's
// performance panel); printed are the sums by thread and event from the touch to the frame
// after the one it drew, and script self time by function.
// Usage: NODE_PATH=/usr/share/nodejs:tests/web/node_modules node bench/web/touchtrace.js
//   BP_WEB_DIST=DIR serves another bundle; BP_SYMBOLS=build-web/apps/web/blockpuzzle.js.symbols
//   names wasm functions when DIR holds the wasm as linked (before the bundle's last optimiser
//   rounds renumber them).
"use strict";
const fs = require("fs");
const path = require("path");

const ROOT = path.resolve(__dirname, "../..");
const DIST = path.resolve(process.env.BP_WEB_DIST || path.join(ROOT, "build-web/dist"));
const OUT = path.join(ROOT, "build-web/bench-output");
const { launch } = require(path.join(ROOT, "tests/web/lib.js"));
const { createServer } = require(path.join(ROOT, "apps/web/serve.js"));
const { CHECKER, gameScreen, touchActs } = require("./cool.js");

const CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.execute", "gpu", "cc", "viz", "blink", "toplevel"];

// The events of each thread between `from` and `to` (trace microseconds), summed by name,
// counting only the outermost of nested events of one name.
function summary(events, from, to) {
  const threads = {};
  for (const e of events) if (e.ph === "M" && e.name === "thread_name") threads[`${e.pid}:${e.tid}`] = e.args.name;
  const sums = {};
  const open = {};
  for (const e of events) {
    if (e.ph !== "X" || !e.dur || e.ts < from || e.ts > to) continue;
    const t = threads[`${e.pid}:${e.tid}`] || `${e.pid}:${e.tid}`;
    const key = `${t} | ${e.name}`;
    const end = open[key] || 0;
    if (e.ts < end) continue;
    open[key] = e.ts + e.dur;
    sums[key] = (sums[key] || 0) + e.dur;
  }
  return Object.entries(sums).sort((a, b) => b[1] - a[1]).slice(0, 40)
    .map(([k, us]) => `  ${(us / 1000).toFixed(1).padStart(7)} ms  ${k}`).join("\n");
}

// Wasm function names by index (BP_SYMBOLS).
const SYMBOLS = {};
if (process.env.BP_SYMBOLS)
  for (const line of fs.readFileSync(process.env.BP_SYMBOLS, "utf8").split("\n")) {
    const at = line.indexOf(":");
    if (at > 0) SYMBOLS[line.slice(0, at)] = line.slice(at + 1);
  }

// Self time by function over a CPU profile, the heaviest first.
function profileSummary(profile) {
  const self = {};
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const dt = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; i++) {
    const n = byId.get(profile.samples[i]);
    let name = n.callFrame.functionName || "(anonymous)";
    const m = /^\$?wasm-function\[(\d+)\]$|^\$(\d+)$/.exec(name);
    if (m) name = SYMBOLS[m[1] || m[2]] || name;
    self[name] = (self[name] || 0) + (dt[i] || 0);
  }
  return Object.entries(self).sort((a, b) => b[1] - a[1]).slice(0, 25)
    .map(([k, us]) => `  ${(us / 1000).toFixed(2).padStart(7)} ms  ${k}`).join("\n");
}

async function traced(browser, page, name, act, cdp) {
  const file = path.join(OUT, `touch-${name}.json`);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  await cdp.send("Profiler.start");
  await browser.startTracing(page, { path: file, categories: CATEGORIES });
  const from = await page.evaluate(() => performance.timeOrigin * 1000 + performance.now() * 1000);
  await act();
  const latency = await page.evaluate(() => window.__latency[0]);
  await browser.stopTracing();
  const { profile } = await cdp.send("Profiler.stop");
  const events = JSON.parse(fs.readFileSync(file, "utf8")).traceEvents;
  // Trace time runs on its own clock: the first event of the act marks the touch.
  const input = events.filter((e) => /EventDispatch|DispatchInputEvent|InputLatency/.test(e.name)).map((e) => e.ts);
  const t0 = input.length ? Math.min(...input) : Math.min(...events.filter((e) => e.ts).map((e) => e.ts));
  console.log(`${name}: ${latency.toFixed(1)} ms touch -> shown (page clock ${from.toFixed(0)})`);
  console.log(summary(events, t0, t0 + latency * 1000 + 5000));
  console.log(`${name}: main-thread script by function (self time, the whole act):`);
  console.log(profileSummary(profile));
}

async function main() {
  fs.mkdirSync(OUT, { recursive: true });
  const browser = await launch();
  const srv = await createServer({ dir: DIST, encodings: ["gzip"] }).listen();
  try {
    const g = await gameScreen(browser, srv.url, CHECKER, [0, 0, 1], { cpu: 4, record: false });
    await touchActs(g, (name, act) => traced(browser, g.page, name, act, g.cdp));
    await g.context.close();
  } finally {
    srv.server.close();
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

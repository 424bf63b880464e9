// Start-up figures for the web build, printed and written to build-web/bench-output/startup.txt:
// first-visit bytes per file (gzip and brotli, and over the wire), first drawn frame of our page
// against an empty framework page drawing one rectangle and a bare WebGL page (side by side in
// one headless Chromium, Pixel 7 profile, all served gzip by our server), the start-up phases
// and longest task, the same pages at 4x CPU and slow 4G, and Lighthouse (mobile).
// Usage: node bench/web/startup.js [--rounds 7] [--lighthouse-runs 3] [--no-lighthouse | --lighthouse-only]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");

const ROOT = path.resolve(__dirname, "../..");
const DIST = path.resolve(process.env.BP_WEB_DIST || path.join(ROOT, "build-web/dist"));
const OUT = path.join(ROOT, "build-web/bench-output");
const { PHONES, launch } = require(path.join(ROOT, "tests/web/lib.js"));
const { createServer } = require(path.join(ROOT, "apps/web/serve.js"));

const argv = process.argv.slice(2);
const ROUNDS = Number(argv[argv.indexOf("--rounds") + 1]) || 7;
const LIGHTHOUSE = !argv.includes("--no-lighthouse");
const ONLY_LIGHTHOUSE = argv.includes("--lighthouse-only");
// One Lighthouse score moves by several hundredths from run to run: each run is printed, then
// the medians.
const LIGHTHOUSE_RUNS = Number(argv[argv.indexOf("--lighthouse-runs") + 1]) || 3;

const lines = [];
// Where the figures go: printed and kept for startup.txt, or a caller's own (setSay).
let say = (line) => {
  lines.push(line);
  console.log(line);
};
const kb = (n) => (n / 1024).toFixed(1) + " KB";
const median = (xs) => {
  const s = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};

// --- the reference pages --------------------------------------------------------------------
// Each records performance.now() in the first animation frame that has drawn, as window.__first,
// and in the frame after it (that frame's pixels have gone to the screen), as window.__shown.
const FRAMEWORK_PAGE = `<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><style>html,body{margin:0;height:100%;background:#000}</style>
</head><body><script src="phaser.min.js"></script><script>
new Phaser.Game({ type: Phaser.WEBGL, width: innerWidth, height: innerHeight, backgroundColor: "#121838",
  scene: { create: function () {
    this.add.rectangle(innerWidth / 2, innerHeight / 2, 120, 80, 0xff8040);
    var game = this.game;
    game.events.once("postrender", function () {
      window.__first = performance.now();
      requestAnimationFrame(function () { window.__shown = performance.now(); });
    });
  } } });
</script></body></html>`;
const BARE_PAGE = `<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><style>html,body{margin:0;height:100%}canvas{display:block;width:100%;height:100%}</style>
</head><body><canvas id="c"></canvas><script>
requestAnimationFrame(function () {
  var c = document.getElementById("c");
  c.width = c.clientWidth * devicePixelRatio; c.height = c.clientHeight * devicePixelRatio;
  var gl = c.getContext("webgl");
  gl.clearColor(0.07, 0.09, 0.22, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  window.__first = performance.now();
  requestAnimationFrame(function () { window.__shown = performance.now(); });
});
</script></body></html>`;

function site() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "bp-bench-"));
  fs.cpSync(DIST, path.join(dir, "game"), { recursive: true });
  fs.mkdirSync(path.join(dir, "framework"));
  fs.copyFileSync(require.resolve("phaser/dist/phaser.min.js", { paths: [__dirname] }), path.join(dir, "framework/phaser.min.js"));
  fs.writeFileSync(path.join(dir, "framework/index.html"), FRAMEWORK_PAGE);
  fs.mkdirSync(path.join(dir, "bare"));
  fs.writeFileSync(path.join(dir, "bare/index.html"), BARE_PAGE);
  return dir;
}

// Lighthouse's slow 4G as DevTools applies it, and its 4x CPU.
const SLOW_4G = { offline: false, latency: 150 * 3.75, downloadThroughput: (1.6 * 1024 * 0.9 * 1024) / 8,
  uploadThroughput: (750 * 0.9 * 1024) / 8 };

async function firstFrame(browser, url, kind, throttled) {
  const context = await browser.newContext({ ...PHONES["Pixel 7"], serviceWorkers: "block" });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.__long = [];
    try {
      new PerformanceObserver((l) => { for (const e of l.getEntries()) window.__long.push([e.startTime, e.duration]); })
        .observe({ type: "longtask", buffered: true });
    } catch (e) { /* no long task timing */ }
  });
  if (throttled) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW_4G);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  }
  await page.goto(url);
  let first, phases = null;
  if (kind === "game") {
    await page.evaluate(() => window.blockPuzzle.ready.then(() => {
      requestAnimationFrame(() => { window.__shown = performance.now(); });
    }));
  }
  await page.waitForFunction(() => window.__shown, undefined, { timeout: 60000, polling: 20 });
  const shown = await page.evaluate(() => window.__shown);
  if (kind === "game") {
    const t = await page.evaluate(() => window.blockPuzzle.timings());
    first = t.firstFrameMs;
    phases = t.phases;
  } else {
    first = await page.evaluate(() => window.__first);
  }
  await page.waitForTimeout(100);
  // Tasks that began before the first frame was drawn (the one drawing it included).
  const longest = await page.evaluate((t) => Math.max(0, ...window.__long.filter(([s]) => s < t).map(([, d]) => d)), first);
  await context.close();
  return { first, shown, phases, longest };
}

async function sideBySide(browser, base, throttled) {
  const kinds = { game: "game/", framework: "framework/", bare: "bare/" };
  const got = { game: [], framework: [], bare: [] };
  const rounds = throttled ? Math.max(3, Math.ceil(ROUNDS / 2)) : ROUNDS;
  for (let i = 0; i < rounds; i++) {
    // Turns take the pages in a rotating order, so none always goes first.
    const order = Object.keys(kinds).map((k, j, all) => all[(j + i) % all.length]);
    for (const k of order) got[k].push(await firstFrame(browser, base + kinds[k], k, throttled));
  }
  return got;
}

function reportFrames(title, got) {
  for (const [what, key] of [["first drawn frame", "first"], ["next frame after it (first pixels shown)", "shown"]]) {
    const m = Object.fromEntries(Object.entries(got).map(([k, v]) => [k, median(v.map((r) => r[key]))]));
    say(`${title}: ${what} (median of ${got.game.length}) — ours ${m.game.toFixed(0)} ms, empty framework page ` +
      `${m.framework.toFixed(0)} ms, bare WebGL page ${m.bare.toFixed(0)} ms; ours / framework ${(m.game / m.framework).toFixed(2)}, ` +
      `ours / bare ${(m.game / m.bare).toFixed(2)}`);
  }
  say(`${title}: longest task before the first frame (median) — ours ${median(got.game.map((r) => r.longest)).toFixed(0)} ms, ` +
    `framework ${median(got.framework.map((r) => r.longest)).toFixed(0)} ms`);
  const names = Object.keys(got.game[0].phases || {});
  const at = (n) => median(got.game.map((r) => r.phases[n]));
  let prev = 0;
  const parts = names.sort((a, b) => at(a) - at(b)).map((n) => {
    const t = at(n), s = `${n} ${t.toFixed(0)} (+${(t - prev).toFixed(0)})`;
    prev = t;
    return s;
  });
  say(`${title}: start-up phases, ms after navigation start (step time) — ${parts.join(", ")}`);
}

async function wireBytes(browser, encodings) {
  const sent = [];
  const srv = await createServer({ dir: DIST, encodings, onSent: (s) => sent.push(s) }).listen();
  const context = await browser.newContext({ ...PHONES["Pixel 7"] });
  const page = await context.newPage();
  await page.goto(srv.url);
  await page.evaluate(() => window.blockPuzzle.ready);
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r && r.active && r.active.state === "activated";
  }, undefined, { timeout: 20000, polling: 100 });
  await page.waitForTimeout(300);
  await context.close();
  srv.server.close();
  return sent.reduce((t, s) => t + s.bytes, 0);
}

async function lighthouse(url) {
  const { default: run } = await import("lighthouse");
  const chromeLauncher = await import("chrome-launcher");
  const flags = ["--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader", "--no-first-run"];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  const chrome = await chromeLauncher.launch({ chromePath: process.env.CHROMIUM || "/usr/bin/chromium", chromeFlags: flags });
  try {
    const r = await run(url, { port: chrome.port, output: "json", logLevel: "error",
      onlyCategories: ["performance", "accessibility", "best-practices"] });
    const c = r.lhr.categories, a = r.lhr.audits;
    const lcpItems = a["largest-contentful-paint-element"]?.details?.items?.[0]?.items || [];
    const lcpNode = lcpItems.find((i) => i.node)?.node;
    return { perf: c.performance.score, a11y: c.accessibility.score, bp: c["best-practices"].score,
      lcp: a["largest-contentful-paint"].numericValue, tbt: a["total-blocking-time"].numericValue,
      cls: a["cumulative-layout-shift"].numericValue, fcp: a["first-contentful-paint"].numericValue,
      lcpElement: lcpNode ? lcpNode.snippet : "?",
      // The main thread's long tasks as Lighthouse counted them (simulated 4x CPU): what TBT sums.
      long: (a["long-tasks"]?.details?.items || []).map((i) => `${i.startTime.toFixed(0)}+${i.duration.toFixed(0)}`),
      work: (a["mainthread-work-breakdown"]?.details?.items || []).map((i) => `${i.groupLabel || i.group} ${i.duration.toFixed(0)}`),
      failed: Object.values(a).filter((x) => x.score !== null && x.score < 0.9 && x.scoreDisplayMode !== "informative" &&
        x.scoreDisplayMode !== "notApplicable" && x.scoreDisplayMode !== "manual").map((x) => x.id) };
  } finally {
    await chrome.kill();
  }
}

async function main() {
  if (!fs.existsSync(path.join(DIST, "payload.json"))) throw new Error(`no web bundle in ${DIST}: run scripts/build-web.sh`);
  const p = JSON.parse(fs.readFileSync(path.join(DIST, "payload.json"), "utf8"));
  say(`bundle ${p.version}: first-visit files (raw / gzip -9 / brotli 11)`);
  for (const f of p.files) say(`  ${f.file.padEnd(24)} ${kb(f.raw).padStart(9)} ${kb(f.gzip).padStart(9)} ${kb(f.brotli).padStart(9)}`);
  say(`  ${"total".padEnd(24)} ${kb(p.total.raw).padStart(9)} ${kb(p.total.gzip).padStart(9)} ${kb(p.total.brotli).padStart(9)}`);

  if (!ONLY_LIGHTHOUSE) {
    const browser = await launch();
    try {
      say(`first visit over the wire, service worker precache included: gzip ${kb(await wireBytes(browser, ["gzip"]))}, ` +
        `brotli ${kb(await wireBytes(browser, ["br", "gzip"]))}`);
      const dir = site();
      const srv = await createServer({ dir, encodings: ["gzip"] }).listen();
      try {
        reportFrames("Pixel 7, 127.0.0.1, gzip", await sideBySide(browser, srv.url, false));
        reportFrames("Pixel 7, 4x CPU, slow 4G, gzip", await sideBySide(browser, srv.url, true));
      } finally {
        srv.server.close();
        fs.rmSync(dir, { recursive: true, force: true });
      }
    } finally {
      await browser.close();
    }
  }

  if (LIGHTHOUSE) {
    const srv = await createServer({ dir: DIST }).listen();
    try {
      const runs = [];
      for (let i = 0; i < LIGHTHOUSE_RUNS; i++) {
        const r = await lighthouse(srv.url);
        runs.push(r);
        say(`Lighthouse run ${i + 1} (mobile, our server, brotli/gzip): performance ${r.perf}, accessibility ${r.a11y}, ` +
          `best practices ${r.bp}; FCP ${r.fcp.toFixed(0)} ms, LCP ${r.lcp.toFixed(0)} ms, TBT ${r.tbt.toFixed(0)} ms, ` +
          `CLS ${r.cls.toFixed(3)}; LCP element ${r.lcpElement}${r.failed.length ? "; audits below 0.9: " + r.failed.join(", ") : ""}`);
        say(`  long tasks (start+ms, simulated 4x): ${r.long.join(", ")}`);
      }
      const m = (k) => median(runs.map((r) => r[k]));
      say(`Lighthouse median of ${runs.length}: performance ${m("perf")}, accessibility ${m("a11y")}, best practices ${m("bp")}; ` +
        `FCP ${m("fcp").toFixed(0)} ms, LCP ${m("lcp").toFixed(0)} ms, TBT ${m("tbt").toFixed(0)} ms`);
    } finally {
      srv.server.close();
    }
  }
  fs.mkdirSync(OUT, { recursive: true });
  fs.writeFileSync(path.join(OUT, "startup.txt"), lines.join("\n") + "\n");
}

module.exports = { site, sideBySide, reportFrames, lighthouse, setSay: (f) => { say = f; } };

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}

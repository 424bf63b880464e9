// Shared pieces of the browser tests: the bundle server, headless Chromium from the system,
// real touch input through the DevTools protocol, a small PNG reader for screenshots, and a bot
// that picks where to drop the waiting pieces.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("playwright-core");
const { createServer } = require("../../apps/web/serve.js");

const ROOT = path.resolve(__dirname, "../..");
const DIST = path.resolve(process.env.BP_WEB_DIST || path.join(ROOT, "build-web/dist"));
const OUT = path.resolve(process.env.BP_WEB_OUT || path.join(ROOT, "build-web/test-output"));

// --- server and browser ---------------------------------------------------------------

async function serve() {
  if (!fs.existsSync(path.join(DIST, "index.html"))) throw new Error(`no web bundle in ${DIST}: run scripts/build-web.sh`);
  return createServer({ dir: DIST }).listen();
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  return "/usr/bin/chromium";
}

async function launch() {
  const args = ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--enable-unsafe-swiftshader",
    "--autoplay-policy=user-gesture-required"];
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// Phone profiles: the viewport, pixel ratio and user agent of each device, touch on.
const PHONES = {
  "Pixel 7": {
    viewport: { width: 412, height: 839 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0.0.0 Mobile Safari/537.36",
  },
  "iPhone 13": {
    viewport: { width: 390, height: 664 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    userAgent: "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1",
  },
};

// Opens the page and waits for the first drawn frame; returns { page, firstFrameMs }.
// One server and one browser for a test file: opened before its tests, closed after them.
function sharedBrowser() {
  const { before, after } = require("node:test");
  const env = {};
  before(async () => {
    env.srv = await serve();
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    env.srv?.server.close();
  });
  return env;
}

async function open(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.errors = errors;
  const started = Date.now();
  await page.goto(url);
  const ready = await page.evaluate(() => window.blockPuzzle.ready);
  page.loadMs = Date.now() - started;
  return { page, firstFrameMs: ready.firstFrameMs };
}

// Polls fn in the page until it returns a truthy value.
async function until(page, fn, arg, timeout = 10000) {
  const handle = await page.waitForFunction(fn, arg, { timeout, polling: 50 });
  return handle.jsonValue();
}

// Waits n frames, or less when the page goes idle first (nothing moves, so none would differ).
async function frames(page, n) {
  const start = (await page.evaluate(() => window.blockPuzzle.engine().frame));
  await until(page, (want) => {
    const e = window.blockPuzzle.engine();
    return e.frame >= want || e.idle;
  }, start + n);
}

// --- real touch events (Input.dispatchTouchEvent) -------------------------------------

class Touch {
  constructor(cdp) { this.cdp = cdp; }
  static async of(page) { return new Touch(await page.context().newCDPSession(page)); }
  // `timestamp` (seconds since the epoch): the time the event says it happened, else now.
  send(type, points, timestamp) {
    return this.cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id || 0, radiusX: 4, radiusY: 4, force: 1 })),
      ...(timestamp ? { timestamp } : {}),
    });
  }
  start(points, timestamp) { return this.send("touchStart", points, timestamp); }
  move(points) { return this.send("touchMove", points); }
  end(timestamp) { return this.send("touchEnd", [], timestamp); }
  // A finger down `ms` milliseconds at `point`, by the events' own clock and the wall clock
  // alike; the sending does not wait for a slow page to take the press first.
  async tap(point, ms) {
    const t0 = Date.now();
    const down = this.start([point], t0 / 1000);
    await new Promise((r) => setTimeout(r, ms));
    const up = this.end((t0 + ms) / 1000);
    await Promise.all([down, up]);
    return Date.now() - t0;
  }
  // A finger pressed at `from`, moved in `steps` frames to `to`, lifted there.
  async drag(page, from, to, steps = 20) {
    await this.start([from]);
    await frames(page, 2);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await this.move([{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
      await frames(page, 1);
    }
    await frames(page, 3);
    await this.end();
    await frames(page, 2);
  }
}

// --- PNG (8-bit RGB/RGBA, as Chromium writes them) ------------------------------------

function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString("ascii", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error("unsupported PNG");
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error("unsupported PNG colour type " + data[9]);
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      const s = x * channels, d = (y * width + x) * 4;
      out[d] = line[s]; out[d + 1] = line[s + 1]; out[d + 2] = line[s + 2]; out[d + 3] = channels === 4 ? line[s + 3] : 255;
    }
    prev = line;
  }
  return { width, height, rgba: out };
}

// Share of pixels that differ clearly from the most common colour (the background).
function drawnShare(png) {
  const counts = new Map();
  const { rgba } = png, n = rgba.length / 4;
  for (let i = 0; i < n; i += 7) {
    const k = (rgba[i * 4] >> 3) << 10 | (rgba[i * 4 + 1] >> 3) << 5 | (rgba[i * 4 + 2] >> 3);
    counts.set(k, (counts.get(k) || 0) + 1);
  }
  let bg = 0, best = -1;
  for (const [k, c] of counts) if (c > best) { best = c; bg = k; }
  const br = (bg >> 10) << 3, bgG = ((bg >> 5) & 31) << 3, bb = (bg & 31) << 3;
  let differ = 0;
  for (let i = 0; i < n; i++) {
    const d = Math.abs(rgba[i * 4] - br) + Math.abs(rgba[i * 4 + 1] - bgG) + Math.abs(rgba[i * 4 + 2] - bb);
    if (d > 40) differ++;
  }
  return differ / n;
}

// --- a bot that plays from the page's state report ---------------------------------------

const BOARD = 8, SPACING = 0.82, SLOT_SCALE = 0.5;
const LIFT = 2;  // a held piece rides 2 units above the finger

// The grid steps of a waiting piece's cells from its first cell (columns right, rows down),
// and that first cell's offset from the piece at full size.
function shapeOf(piece) {
  const d = piece.cells.map(([x, y]) => [(x - piece.pos[0]) / SLOT_SCALE, (y - piece.pos[1]) / SLOT_SCALE]);
  const steps = d.map(([x, y]) => [Math.round((x - d[0][0]) / SPACING), Math.round((d[0][1] - y) / SPACING)]);
  return { offset: d[0], steps };
}

// The board once `idx` are filled and the completed lines are emptied, with the line count.
function land(board, idx) {
  const filled = board.map((v) => v !== -1);
  for (const i of idx) filled[i] = true;
  const rows = [], cols = [];
  for (let k = 0; k < BOARD; k++) {
    let row = 0, col = 0;
    for (let j = 0; j < BOARD; j++) {
      row += filled[j + k * BOARD];
      col += filled[k + j * BOARD];
    }
    if (row === BOARD) rows.push(k);
    if (col === BOARD) cols.push(k);
  }
  const after = filled.slice();
  for (const r of rows) for (let j = 0; j < BOARD; j++) after[j + r * BOARD] = false;
  for (const c of cols) for (let j = 0; j < BOARD; j++) after[c + j * BOARD] = false;
  return { lines: rows.length + cols.length, after };
}

const at = (f, c, r) => c < 0 || r < 0 || c >= BOARD || r >= BOARD || f[c + r * BOARD];

// Empty cells shut in on all four sides (walls count): no piece wider than one cell reaches them.
function holes(f) {
  let n = 0;
  for (let r = 0; r < BOARD; r++)
    for (let c = 0; c < BOARD; c++)
      if (!f[c + r * BOARD] && at(f, c - 1, r) && at(f, c + 1, r) && at(f, c, r - 1) && at(f, c, r + 1)) n++;
  return n;
}

// Every spot where a shape fits on a board of filled flags: the cells it covers, by anchor
// (the board cell under its first cell).
function spots(filled, steps) {
  const out = [];
  for (let r0 = 0; r0 < BOARD; r0++) {
    for (let c0 = 0; c0 < BOARD; c0++) {
      const idx = [];
      for (const [dc, dr] of steps) {
        const r = r0 + dr, c = c0 + dc;
        if (r < 0 || c < 0 || r >= BOARD || c >= BOARD || filled[c + r * BOARD]) break;
        idx.push(c + r * BOARD);
      }
      if (idx.length === steps.length) out.push({ anchor: c0 + r0 * BOARD, idx });
    }
  }
  return out;
}

// A clear counts as its lines squared, so one clear of several lines beats several single
// ones; while the board still has room a single line is held back, so lines fill up together.
const ROOMY = 24;  // filled cells
function worth(lines, filled) {
  if (lines === 1 && filled.filter(Boolean).length < ROOMY) return 0;
  return lines * lines;
}

// Every placement of every usable piece, best first. A placement is worth the clear it makes
// plus the best clear one of the other waiting pieces could make right after it. Ties go to
// the snuggest fit (sides touching filled cells or the walls), then to the fewest shut-in holes.
function placements(s) {
  const board = s.board.map((v) => v !== -1);
  const pieces = s.slots.map((piece, slot) => piece && piece.CanUse ? { slot, piece, ...shapeOf(piece) } : null)
    .filter(Boolean);
  const out = [];
  for (const p of pieces) {
    for (const { anchor, idx } of spots(board, p.steps)) {
      const { lines, after } = land(s.board, idx);
      let next = 0;
      for (const q of pieces) {
        if (q === p) continue;
        for (const spot of spots(after, q.steps))
          next = Math.max(next, land(after.map((f) => (f ? 0 : -1)), spot.idx).lines);
      }
      const mine = new Set(idx);
      let snug = 0;
      for (const i of idx) {
        const c = i % BOARD, r = (i - c) / BOARD;
        for (const [nc, nr] of [[c - 1, r], [c + 1, r], [c, r - 1], [c, r + 1]])
          if (!mine.has(nc + nr * BOARD) && at(board, nc, nr)) snug++;
      }
      out.push({ slot: p.slot, piece: p.piece, offset: p.offset, anchor, cells: idx.length, lines,
        value: worth(lines, board) + worth(next, after), snug, holes: holes(after), after });
    }
  }
  return out.sort((a, b) => b.value - a.value || b.snug - a.snug || a.holes - b.holes || b.lines - a.lines);
}

// --- playing through the page --------------------------------------------------------------

// Past the tutorial, with today's daily gift claimed so the home screen goes on to the game.
function pastTutorial(key) {
  const d = new Date();
  const two = (n) => String(n).padStart(2, "0");
  const today = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  if (localStorage.getItem(key) === null)
    localStorage.setItem(key, JSON.stringify({ Tutorial: 1, LastDayClaimedGift: today }));
}

// A saved game on a checkerboard (no two free cells side by side) with two singles and a
// domino waiting: once both singles land, nothing fits and the game ends past the stored best,
// passed during play (the first score change after a restore does not count), so the
// game-over popup's cup swings too.
function seedEndgame(key) {
  const d = new Date();
  const two = (n) => String(n).padStart(2, "0");
  const today = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  const cells = [];
  for (let i = 0; i < 64; i++) if (((i % 8) + Math.floor(i / 8)) % 2 === 0) cells.push(i);
  const keyMap = JSON.stringify({ score: 50, dataMap: cells, dataColor: cells.map((_, i) => i % 7),
    infoBlockSaves: [0, 1, 2].map((k) => ({ indexSpawn: k, idPrefab: k < 2 ? 0 : 1, idColor: k })) });
  localStorage.setItem(key, JSON.stringify({ Tutorial: 1, LastDayClaimedGift: today, is_validated_best_score: 1, best_score: 10, keyMap }));
}

// Drags the piece of placement `p` with one finger so that its first cell lands on p.anchor.
async function drop(page, touch, p) {
  const [ax, ay] = await page.evaluate((i) => window.blockPuzzle.cell(i), p.anchor);
  const from = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), p.piece.pos);
  const to = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y),
    [ax - p.offset[0], ay - p.offset[1] - LIFT]);
  await touch.start([from]);
  await frames(page, 2);
  for (let i = 1; i <= 6; i++) {
    await touch.move([{ x: from.x + (to.x - from.x) * i / 6, y: from.y + (to.y - from.y) * i / 6 }]);
    await frames(page, 1);
  }
  const t0 = await page.evaluate(() => window.blockPuzzle.engine().realtime);
  await until(page, (t) => window.blockPuzzle.engine().realtime > t + 0.4, t0);
  await frames(page, 2);
  await touch.end();
}

const playable = (page) => until(page, () => {
  const s = window.blockPuzzle.state();
  return s && s.IsPlaying && !s.IsLock && s.slots.some((p) => p && p.CanUse) ? s : null;
}, undefined, 20000);
// A finger aims at a piece once it rests in its slot: a dealt piece slides in for 0.3 s.
async function settled(page) {
  await playable(page);
  await frames(page, 30);
  return playable(page);
}

// --- figures ------------------------------------------------------------------------------

function percentile(sorted, p) {
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function report(line) {
  fs.mkdirSync(OUT, { recursive: true });
  fs.appendFileSync(path.join(OUT, "measurements.txt"), line + "\n");
  console.log("measured: " + line);
}

// The native headless runner, for tests that cross the two builds.
const RUNNER = path.join(ROOT, process.env.BUILD_DIR || "build", "apps/headless/blockpuzzle-headless");

// The native runner as a child speaking JSON lines: ask() answers in order.
function runner(args) {
  const child = require("child_process").spawn(RUNNER, args, { stdio: ["pipe", "pipe", "ignore"] });
  let buf = "";
  const waiting = [];
  child.stdout.on("data", (d) => {
    buf += d;
    for (let nl; (nl = buf.indexOf("\n")) >= 0; buf = buf.slice(nl + 1)) waiting.shift()(JSON.parse(buf.slice(0, nl)));
  });
  return {
    ask: (cmd) => new Promise((resolve) => { waiting.push(resolve); child.stdin.write(JSON.stringify(cmd) + "\n"); }),
    close: () => { child.stdin.end(); return new Promise((r) => child.on("close", r)); },
  };
}

module.exports = { DIST, OUT, PHONES, serve, launch, sharedBrowser, open, until, frames, Touch, decodePng, drawnShare, percentile, report,
  placements, land, BOARD, LIFT, pastTutorial, seedEndgame, drop, playable, settled, RUNNER, runner };

// The core page checks on the two other browser engines, each through its own automation:
// Firefox ESR over WebDriver BiDi (real touch events) and WebKitGTK over WebDriver (its driver
// has no touch input, so a mouse stands in for the finger). Both draw WebGL with Mesa's
// software GL on a private Xvfb display and play into a private silent PulseAudio server.
// Each test serves the bundle on a new port, so it starts with an empty store of its own.
"use strict";
const { describe, test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { OUT, serve, decodePng, drawnShare, placements, report, LIFT } = require("./lib.js");
const { Xvfb } = require("./engines/Xvfb.js");
const { SilentAudio } = require("./engines/SilentAudio.js");
const { FirefoxBidi } = require("./engines/FirefoxBidi.js");
const { WebKitDriver } = require("./engines/WebKitDriver.js");

const KEY = "blockpuzzle.settings";
// WebKitGTK's window cannot be narrower than 447 px, so the phone is a 480-wide Android one
// (1080 x 2160 at 2.25); WebKitGTK keeps a pixel ratio of 1.
const PHONE = { width: 480, height: 960, dpr: 2.25 };
const DESKTOP = { width: 1280, height: 800, dpr: 1 };
const ESCAPE = "\uE00C";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(b, fn, arg, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await b.eval(fn, arg);
    if (v) return v;
    if (Date.now() > end) throw new Error(`${b.name}: timed out waiting for ${fn}`);
    await sleep(50);
  }
}
const engine = (b) => b.eval(() => window.blockPuzzle.engine());
const state = (b) => b.eval(() => window.blockPuzzle.state());
// n frames, or fewer when the page idles first (then none would differ).
async function frames(b, n) {
  const start = (await engine(b)).frame;
  await until(b, (want) => { const e = window.blockPuzzle.engine(); return e.frame >= want || e.idle; }, start + n);
}
const client = (b, world) => b.eval(([x, y]) => window.blockPuzzle.worldToClient(x, y), world);

// A server of its own (a fresh origin, so a fresh store), optionally seeded past the tutorial
// with today's gift claimed, then the page up to its first frame.
async function start(b, size, { pastTutorial = false, seed = 7 } = {}) {
  const srv = await serve();
  await b.viewport(size.width, size.height, size.dpr);
  if (pastTutorial) {
    await b.open(srv.url + "not-the-game");
    await b.eval((key) => {
      const d = new Date(), two = (n) => String(n).padStart(2, "0");
      localStorage.setItem(key, JSON.stringify({ Tutorial: 1,
        LastDayClaimedGift: `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}` }));
    }, KEY);
  }
  await b.open(srv.url + "?seed=" + seed);
  const ready = await b.eval(() => window.blockPuzzle.ready);
  return { srv, firstFrameMs: ready.firstFrameMs };
}

async function shot(b, name) {
  const png = await b.screenshot();
  fs.mkdirSync(OUT, { recursive: true });
  fs.writeFileSync(path.join(OUT, `${b.name.toLowerCase()}-${name}.png`), png);
  return decodePng(png);
}

async function canvasBox(b) {
  return b.eval(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height, vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio };
  });
}

async function tapMiddle(b) {
  const box = await canvasBox(b);
  const x = box.x + box.width / 2, y = box.y + box.height / 2;
  await b.pointer("down", x, y);
  await frames(b, 2);
  await b.pointer("up", x, y);
  await frames(b, 2);
}

// The finger on the piece of placement p, moved in six frames to where its first cell lands
// on p.anchor, held until the landing preview has caught up, lifted.
async function drop(b, p) {
  const [ax, ay] = await b.eval((i) => window.blockPuzzle.cell(i), p.anchor);
  const from = await client(b, p.piece.pos);
  const to = await client(b, [ax - p.offset[0], ay - p.offset[1] - LIFT]);
  await b.pointer("down", from.x, from.y);
  await frames(b, 2);
  for (let i = 1; i <= 6; i++) {
    await b.pointer("move", from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6);
    await frames(b, 1);
  }
  const t0 = (await engine(b)).realtime;
  await until(b, (t) => window.blockPuzzle.engine().realtime > t + 0.4, t0);
  await b.pointer("up", to.x, to.y);
}

// Playing, nothing locked, and the dealt pieces rested in their slots.
async function settled(b) {
  const ready = () => {
    const s = window.blockPuzzle.state();
    return s && s.IsPlaying && !s.IsLock && s.slots.some((p) => p && p.CanUse) ? s : null;
  };
  await until(b, ready);
  await frames(b, 30);
  return until(b, ready);
}
const slotsOf = (s) => s.slots.map((p) => (p ? [p.id, p.color] : null));

async function noErrors(b) {
  assert.deepEqual(await b.pageErrors(), []);
  assert.equal((await engine(b)).errors, 0, "the game logged errors");
}

for (const Engine of [FirefoxBidi, WebKitDriver]) {
  describe(Engine.name, () => {
    let xvfb, audio, b;
    const servers = [];
    before(async () => {
      xvfb = await Xvfb.start();
      audio = await SilentAudio.start();
      b = await Engine.launch({ ...xvfb.env(), ...audio.env() });
    });
    after(async () => {
      await b?.close();
      xvfb?.stop();
      audio?.stop();
      for (const s of servers) s.server.close();
    });
    const open = async (...args) => { const r = await start(b, ...args); servers.push(r.srv); return r; };

    test("the first frame is drawn, and audio starts only with the first input", async () => {
      const { firstFrameMs } = await open(PHONE);
      await frames(b, 10);
      const share = drawnShare(await shot(b, "first-frame"));
      assert.ok(share > 0.02, `only ${(share * 100).toFixed(2)}% of the page differs from its background`);
      assert.equal((await engine(b)).audio, "none", "audio must stay off until the first input");
      await tapMiddle(b);
      const e = await until(b, () => { const e = window.blockPuzzle.engine(); return e.audio === "running" ? e : null; });
      await noErrors(b);
      report(`${b.name} ${b.version}: first drawn frame ${firstFrameMs.toFixed(0)} ms after navigation start; ` +
        `audio ${e.audio} through ${e.audioPath || "?"} after the first ${b.touch ? "touch" : "mouse press"}`);
    });

    test("a drag scores, and the game comes back whole after a reload", async () => {
      await open(PHONE, { pastTutorial: true, seed: 424242 });
      let s = await settled(b);
      for (let n = 0; n < 2; n++) {
        const [p] = placements(s);
        assert.ok(p, "no waiting piece fits");
        const before = s.Score;
        await drop(b, p);
        await until(b, (want) => window.blockPuzzle.state().Score >= want, before + p.cells);
        await frames(b, 90);
        s = await settled(b);
      }
      const played = { Score: s.Score, board: s.board, slots: slotsOf(s) };
      assert.ok(played.Score > 0);
      await shot(b, "played");

      await b.reload();  // pagehide saves the game
      await b.eval(() => window.blockPuzzle.ready);
      await until(b, (want) => {
        const st = window.blockPuzzle.state();
        return st && st.Score === want && st.slots.filter(Boolean).length > 0;
      }, played.Score);
      await frames(b, 60);
      s = await state(b);
      assert.deepEqual(s.board, played.board);
      assert.deepEqual(slotsOf(s), played.slots);
      assert.equal(s.isSavegame, true);
      await noErrors(b);
    });

    test("Escape and the back gesture reach the game as the back key, and the page stays", async () => {
      await open(PHONE);
      const url = await b.eval(() => location.href);
      const { backs } = await engine(b);
      await b.key(ESCAPE);
      await until(b, (n) => window.blockPuzzle.engine().backs >= n, backs + 1);
      await b.eval(() => history.back());
      await until(b, (n) => window.blockPuzzle.engine().backs >= n, backs + 2);
      await b.eval(() => history.back());
      await until(b, (n) => window.blockPuzzle.engine().backs >= n, backs + 3);
      await frames(b, 3);
      assert.equal(await b.eval(() => location.href), url);
      assert.equal((await engine(b)).backs, backs + 3);
      await noErrors(b);
    });

    for (const [name, size] of [["phone", PHONE], ["desktop", DESKTOP]]) {
      test(`the layout on a ${name}-sized window: canvas, backing store and board in view`, async () => {
        await open(size, { pastTutorial: true });
        await settled(b);
        const box = await canvasBox(b);
        const e = await engine(b);
        assert.equal(box.vw, size.width, "viewport width");
        assert.equal(box.vh, size.height, "viewport height");
        if (name === "phone") {
          assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, size.width, size.height], "the canvas fills a phone");
        } else {
          // A wide window letterboxes the 3:4 canvas, centred, full height.
          assert.ok(Math.abs(box.width / box.height - 0.75) < 0.01, `canvas ${box.width}x${box.height}`);
          assert.ok(Math.abs(box.height - size.height) <= 1 && Math.abs(box.x - (size.width - box.width) / 2) <= 1,
            `canvas at ${box.x},${box.y} ${box.width}x${box.height}`);
        }
        assert.ok(Math.abs(e.width - box.width * box.dpr) <= 1 && Math.abs(e.height - box.height * box.dpr) <= 1,
          `backing ${e.width}x${e.height} for a ${box.width}x${box.height} box at ${box.dpr}x`);
        const s = await state(b);
        const corners = await Promise.all([0, 7, 56, 63].map((i) => b.eval((k) => window.blockPuzzle.cell(k), i)));
        for (const w of [...corners, ...s.slots.filter(Boolean).map((p) => p.pos)]) {
          const c = await client(b, w);
          assert.ok(c.x > box.x && c.x < box.x + box.width && c.y > box.y && c.y < box.y + box.height,
            `world ${w} drawn at ${c.x.toFixed(0)},${c.y.toFixed(0)}, outside the canvas`);
        }
        const share = drawnShare(await shot(b, `layout-${name}`));
        assert.ok(share > 0.02, `only ${(share * 100).toFixed(2)}% drawn`);
        await noErrors(b);
      });
    }
  });
}

// The game on phone profiles in headless Chromium: fit at the pixel ratio, a piece dragged
// onto the board with real touch events, stored settings across a reload, offline reload
// through the service worker, a screenshot, and the page's measurements.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { DIST, OUT, PHONES, sharedBrowser, open, until, frames, Touch, decodePng, drawnShare, percentile, report,
  placements, BOARD, LIFT } = require("./lib.js");

const KEY = "blockpuzzle.settings";
// The minute of play: a seed whose deals let the bot make clears of several lines.
const SEED = Number(process.env.BP_PLAY_SEED || 7);

const env = sharedBrowser();

const state = (page) => page.evaluate(() => window.blockPuzzle.state());

// A finished tutorial and a best score the game must read back (already rescaled once, so
// the game keeps it as it is), and today's daily gift claimed, so the home screen goes on to
// the game by itself; only into an empty store, so a reload keeps what the game saved.
function seedStore(key) {
  const d = new Date();
  const two = (n) => String(n).padStart(2, "0");
  const localDate = () => `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  if (localStorage.getItem(key) === null)
    localStorage.setItem(key, JSON.stringify({ Tutorial: 1, LastDayClaimedGift: localDate(), best_score: 77, is_validated_best_score: 1 }));
}

// A finger's tap on the shown button of that name.
async function tapButton(page, touch, name) {
  const at = await page.evaluate((n) => (window.blockPuzzle.state().buttons || {})[n], name);
  assert.ok(at, `no shown button ${name}`);
  const c = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), at);
  await touch.start([c]);
  await frames(page, 4);
  await touch.end();
  await frames(page, 2);
}

async function playing(page) {
  return until(page, () => {
    const s = window.blockPuzzle.state();
    return s && s.IsPlaying && !s.IsLock && s.slots.some((p) => p && p.CanUse) ? s : null;
  }, undefined, 20000);
}

// Drags the chosen piece with one finger so that its first cell lands on the anchor cell.
async function dragPiece(page, touch, p) {
  const [ax, ay] = await page.evaluate((i) => window.blockPuzzle.cell(i), p.anchor);
  const fingerWorld = [ax - p.offset[0], ay - p.offset[1] - LIFT];
  const from = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), p.piece.pos);
  const to = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), fingerWorld);
  await touch.start([from]);
  await frames(page, 2);
  const steps = 6;
  for (let i = 1; i <= steps; i++) {
    await touch.move([{ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps }]);
    await frames(page, 1);
  }
  // Let the piece finish growing (0.3 s) and the snapping preview catch up before the lift.
  const t0 = (await page.evaluate(() => window.blockPuzzle.engine().realtime));
  await until(page, (t) => {
    const e = window.blockPuzzle.engine();
    return e.realtime > t + 0.4 || e.idle;  // idle: nothing is held or growing any more
  }, t0);
  await frames(page, 2);
  await touch.end();
}

async function noScroll(page) {
  return page.evaluate(() => ({
    x: window.scrollX, y: window.scrollY, top: document.scrollingElement.scrollTop,
    scale: window.visualViewport ? window.visualViewport.scale : 1,
    offsetTop: window.visualViewport ? window.visualViewport.offsetTop : 0,
  }));
}

for (const [name, profile] of Object.entries(PHONES)) {
  test(`${name}: fits, drags a piece onto the board, keeps settings, reloads offline`, async () => {
    const context = await env.browser.newContext({ ...profile });
    await context.addInitScript(seedStore, KEY);
    const { page, firstFrameMs } = await open(context, env.srv.url + "?seed=20250101");
    const tag = name.replace(/\s+/g, "-").toLowerCase();

    // Fit: the canvas fills the viewport at the device pixel ratio.
    const box = await page.locator("#canvas").boundingBox();
    const e = await page.evaluate(() => window.blockPuzzle.engine());
    assert.equal(box.width, profile.viewport.width);
    assert.equal(box.height, profile.viewport.height);
    assert.equal(e.width, Math.round(profile.viewport.width * Math.min(profile.deviceScaleFactor, 3)));
    assert.equal(e.height, Math.round(profile.viewport.height * Math.min(profile.deviceScaleFactor, 3)));

    let s = await playing(page);
    assert.equal(s.BestScore, 77, "the stored best score did not reach the game");
    // The screen's shape: the board's corner cells and every waiting piece, once slid into its
    // slot, lie inside the viewport.
    await frames(page, 30);
    s = await state(page);
    const points = [...(await Promise.all([0, 7, 56, 63].map((i) => page.evaluate((k) => window.blockPuzzle.cell(k), i)))),
      ...s.slots.filter(Boolean).flatMap((piece) => piece.cells)];
    for (const [x, y] of points) {
      const c = await page.evaluate(([wx, wy]) => window.blockPuzzle.worldToClient(wx, wy), [x, y]);
      assert.ok(c.x > 0 && c.x < profile.viewport.width && c.y > 0 && c.y < profile.viewport.height,
        `world (${x.toFixed(2)}, ${y.toFixed(2)}) is drawn at (${c.x.toFixed(0)}, ${c.y.toFixed(0)}), off the viewport`);
    }
    const [p] = placements(s);
    assert.ok(p, "no waiting piece fits on the board");
    const touch = await Touch.of(page);
    await dragPiece(page, touch, p);
    s = await until(page, (want) => {
      const st = window.blockPuzzle.state();
      return st.Score >= want ? st : null;
    }, s.Score + p.cells);
    assert.equal(s.Score, p.cells, `score ${s.Score} after dropping a ${p.cells}-cell piece`);
    assert.deepEqual(await noScroll(page), { x: 0, y: 0, top: 0, scale: 1, offsetTop: 0 });

    const shot = path.join(OUT, `phone-${tag}.png`);
    await page.screenshot({ path: shot });
    assert.ok(drawnShare(decodePng(fs.readFileSync(shot))) > 0.05);

    // Stored settings across a reload: the seeded best score and an unknown key stay.
    await until(page, () => navigator.serviceWorker.controller !== null, undefined, 15000);
    await page.reload();
    await page.evaluate(() => window.blockPuzzle.ready);
    s = await playing(page);
    assert.equal(s.BestScore, 77);
    const stored = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), KEY));
    assert.equal(stored.best_score, 77);
    assert.equal(stored.Tutorial, 1);

    // Network cut: the service worker serves the whole bundle.
    await context.setOffline(true);
    await page.reload();
    await page.evaluate(() => window.blockPuzzle.ready);
    await playing(page);
    assert.ok(drawnShare(decodePng(await page.locator("#canvas").screenshot())) > 0.05);
    await context.setOffline(false);
    assert.deepEqual(page.errors, []);

    report(`${name}: first drawn frame ${firstFrameMs.toFixed(0)} ms after navigation start; screenshot ${shot}`);
    await context.close();
  });
}

test("payload of a first visit, and frame function time over a scripted minute of play", async () => {
  // The Pixel 7 viewport at pixel ratio 1: software GL then draws fast enough for a minute
  // to hold a few dozen drops; the frame function's own time does not depend on it.
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"], deviceScaleFactor: 1 });
  await context.addInitScript(seedStore, KEY);
  const { page, firstFrameMs } = await open(context, env.srv.url + `?seed=${SEED}`);

  // What the page fetched, as sent over the wire (brotli where the browser takes it) and as decoded.
  const fetched = await page.evaluate(() => {
    const all = [performance.getEntriesByType("navigation")[0], ...performance.getEntriesByType("resource")];
    return all.map((r) => ({ name: new URL(r.name).pathname, wire: r.encodedBodySize, raw: r.decodedBodySize }));
  });
  const wire = fetched.reduce((t, r) => t + r.wire, 0), raw = fetched.reduce((t, r) => t + r.raw, 0);
  const files = JSON.parse(fs.readFileSync(path.join(DIST, "payload.json"), "utf8"));
  report(`first-load payload fetched by the page: ${fetched.length} files, ${(raw / 1024).toFixed(1)} KB raw, ` +
    `${(wire / 1024).toFixed(1)} KB on the wire (${fetched.map((r) => `${r.name} ${(r.wire / 1024).toFixed(1)}`).join(", ")})`);
  report(`bundle with service worker and precache: ${(files.total.raw / 1024).toFixed(1)} KB raw, ` +
    `${(files.total.gzip / 1024).toFixed(1)} KB gzip`);
  report(`page load to first drawn frame (Pixel 7, 127.0.0.1): ${firstFrameMs.toFixed(0)} ms`);

  // A minute of greedy play with real touches. A drop is counted as landed when the board
  // afterwards is the one the bot worked out, clears included.
  const touch = await Touch.of(page);
  const start = (await page.evaluate(() => window.blockPuzzle.frameTimes())).length;
  const until60 = Date.now() + 60000;
  let drops = 0, landed = 0, bestGain = 0, games = 1;
  const clears = new Map();  // lines at once -> how often
  while (Date.now() < until60) {
    let s = await state(page);
    if (!s.IsPlaying) {
      // Game over: OK on the high-score popup, then Replay on the game-over popup.
      if (s.visible.includes("btOk")) await tapButton(page, touch, "btOk");
      else if (s.visible.includes("popupGameOver") && s.visible.includes("btReplay")) {
        await tapButton(page, touch, "btReplay");
        await until(page, () => window.blockPuzzle.state().IsPlaying, undefined, 10000);
        games++;
      } else await frames(page, 5);
      continue;
    }
    try {
      s = await playing(page);
    } catch (e) {
      continue;  // no usable piece yet: the game is ending or a deal is sliding in
    }
    const [best] = placements(s);
    if (!best) {
      await frames(page, 5);
      continue;
    }
    const before = s.Score;
    await dragPiece(page, touch, best);
    // The score moves as the piece lands; its cells and any clear follow within a few frames.
    const want = best.after;
    let after = await until(page, ([was, want]) => {
      const st = window.blockPuzzle.state();
      return st.Score > was && !st.IsLock && st.board.every((v, i) => (v !== -1) === want[i]) ? st : null;
    }, [before, want], 3000).catch(() => null);
    drops++;
    if (!after) after = await state(page);
    if (after.Score <= before) continue;  // the piece went back to its slot
    bestGain = Math.max(bestGain, after.Score - before);
    const asPlanned = after.board.every((v, i) => (v !== -1) === best.after[i]);
    if (asPlanned) {
      landed++;
      if (best.lines) clears.set(best.lines, (clears.get(best.lines) || 0) + 1);
    }
  }
  const times = (await page.evaluate(() => window.blockPuzzle.frameTimes())).slice(start).sort((a, b) => a - b);
  assert.ok(landed > 0 && times.length > 0, `${drops} drops, ${landed} landed as planned`);
  const largest = Math.max(0, ...clears.keys());
  const clearList = [...clears].sort((x, y) => x[0] - y[0]).map(([n, k]) => `${k}x${n}`).join(", ") || "none";
  report(`frame function over a minute of play (Pixel 7 viewport, ratio 1): ${times.length} frames, median ${percentile(times, 0.5).toFixed(2)} ms, ` +
    `p99 ${percentile(times, 0.99).toFixed(2)} ms, max ${times[times.length - 1].toFixed(2)} ms; ${drops} drops ` +
    `(${landed} landed as planned) in ${games} game(s), clears ${clearList} (lines x times), largest clear ${largest} ` +
    `lines (+${bestGain} points in one drop), seed ${SEED}`);
  await context.close();
});

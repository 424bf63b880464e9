// A whole session in the phone page by real touch: the home screen, the first game started by
// itself, a drop, pause and Continue, a tap that turns a piece, Home, Play from home, and the
// exit confirmation, which in a page shows a notice.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { PHONES, sharedBrowser, open, until, frames, Touch, placements, LIFT } = require("./lib.js");

const KEY = "blockpuzzle.settings";

const env = sharedBrowser();
const state = (page) => page.evaluate(() => window.blockPuzzle.state());
const shown = (s, name) => s.visible.includes(name);

// A finished tutorial, and today's daily gift already claimed, so the home screen goes on
// to the game by itself.
function seedStore(key) {
  const d = new Date();
  const two = (n) => String(n).padStart(2, "0");
  const localDate = () => `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  if (localStorage.getItem(key) === null)
    localStorage.setItem(key, JSON.stringify({ Tutorial: 1, LastDayClaimedGift: localDate(), is_validated_best_score: 1 }));
}

async function tapAt(page, touch, world, holdFrames = 4) {
  const c = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), world);
  await touch.start([c]);
  await frames(page, holdFrames);
  await touch.end();
  await frames(page, 2);
}

// A finger aims at a button once it stands still: the in-game header slides in as a game starts.
async function tapButton(page, touch, name) {
  let at = (await state(page)).buttons[name];
  for (let i = 0; at && i < 120; i++) {
    await frames(page, 1);
    const now = (await state(page)).buttons[name];
    const still = now && Math.abs(now[0] - at[0]) < 1e-3 && Math.abs(now[1] - at[1]) < 1e-3;
    at = now;
    if (still) break;
  }
  assert.ok(at, `no shown button ${name}`);
  await tapAt(page, touch, at);
}

// Real seconds pass on the wall clock; the engine's own clock stands still while the page idles,
// so the wait ends once both the wall clock has run and the game has caught up or gone idle.
async function waitReal(page, seconds) {
  const t0 = await page.evaluate(() => window.blockPuzzle.engine().realtime);
  await page.waitForTimeout(seconds * 1000);
  await until(page, (t) => {
    const e = window.blockPuzzle.engine();
    return e.idle || e.realtime > t;
  }, t0 + seconds, (seconds + 10) * 1000);
}

async function playing(page) {
  return until(page, () => {
    const s = window.blockPuzzle.state();
    return s && s.IsPlaying && !s.IsLock && s.slots.some((p) => p && p.CanUse) ? s : null;
  }, undefined, 20000);
}

test("a session by touch: home, a game, pause, continue, turn, home, play", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"], deviceScaleFactor: 1 });
  await context.addInitScript(seedStore, KEY);
  const { page } = await open(context, env.srv.url + "?seed=11");
  const touch = await Touch.of(page);

  // Home first; Play within its first five seconds starts the game at once.
  let s = await until(page, () => {
    const st = window.blockPuzzle.state();
    return st.visible.includes("LHome") && st.visible.includes("btPlay") ? st : null;
  });
  assert.ok(!shown(s, "LGame"));
  const tappedAt = (await page.evaluate(() => window.blockPuzzle.engine())).realtime;
  assert.ok(tappedAt < 4, `Play is tapped ${tappedAt} s in, within the home screen's hold`);
  await tapButton(page, touch, "btPlay");
  s = await playing(page);
  const startedAt = (await page.evaluate(() => window.blockPuzzle.engine())).realtime;
  assert.ok(startedAt < 5, `the game started ${startedAt} s in, not at once`);
  assert.ok(shown(s, "LGame") && !shown(s, "LHome"));
  assert.ok(shown(s, "btPause") && shown(s, "btHomeInGame"));

  // A drop.
  await frames(page, 30);
  s = await playing(page);
  const [p] = placements(s);
  assert.ok(p, "no waiting piece fits");
  const [ax, ay] = await page.evaluate((i) => window.blockPuzzle.cell(i), p.anchor);
  const from = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), p.piece.pos);
  const to = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), [ax - p.offset[0], ay - p.offset[1] - LIFT]);
  await touch.start([from]);
  await frames(page, 2);
  for (let i = 1; i <= 6; i++) {
    await touch.move([{ x: from.x + (to.x - from.x) * i / 6, y: from.y + (to.y - from.y) * i / 6 }]);
    await frames(page, 1);
  }
  await waitReal(page, 0.4);  // the piece grows to full size and the preview catches up
  await frames(page, 2);
  await touch.end();
  s = await until(page, (want) => {
    const st = window.blockPuzzle.state();
    return st.Score >= want && !st.IsLock ? st : null;
  }, p.cells);
  const score = s.Score;

  // Pause, then Continue: the release that closes the popup is no drop or tap on the board.
  await tapButton(page, touch, "btPause");
  s = await until(page, () => window.blockPuzzle.state().visible.includes("popupPause") || null);
  await tapButton(page, touch, "btContinue");
  s = await state(page);
  assert.ok(!shown(s, "popupPause") && !shown(s, "PopupController"));
  assert.ok(s.IsPlaying);
  assert.equal(s.Score, score);

  // A finger's tap (about 100 ms) on a waiting piece turns it in rotate mode.
  s = await playing(page);
  // The single cell and the squares never turn (the content's idNoneRotation).
  const slot = s.slots.findIndex((q) => q && ![0, 8, 10].includes(q.id));
  assert.ok(slot >= 0, "no waiting piece that turns");
  const before = s.slots[slot];
  const c = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), before.pos);
  await touch.tap(c, 100);
  await frames(page, 30);
  const after = (await state(page)).slots[slot];
  const turned = after && (after.IsRotate || after.angle !== before.angle);
  assert.ok(turned, "a tap did not turn the piece");

  // Home leaves the game (the scene reloads) and shows the home screen without a new game.
  await tapButton(page, touch, "btHomeInGame");
  s = await until(page, () => {
    const st = window.blockPuzzle.state();
    return st.visible.includes("LHome") && !st.visible.includes("LGame") ? st : null;
  });
  await waitReal(page, 5.5);
  s = await state(page);
  assert.ok(shown(s, "LHome") && !shown(s, "LGame"), "a later home visit started a game by itself");

  // Play from home.
  await tapButton(page, touch, "btPlay");
  s = await playing(page);
  assert.ok(shown(s, "LGame") && !shown(s, "LHome"));
  assert.equal(s.music, "InGameMusic");

  // Exit from home: a page cannot close its tab, so Yes shows a notice and the game runs on.
  await tapButton(page, touch, "btPause");
  await tapButton(page, touch, "btMenu");
  await until(page, () => window.blockPuzzle.state().visible.includes("LHome") || null);
  await page.keyboard.press("Escape");
  s = await until(page, () => {
    const st = window.blockPuzzle.state();
    return st.visible.includes("popupConfirm") ? st : null;
  });
  assert.equal(s.texts["popupConfirm/txTitle"], "EXIT GAME");
  await tapButton(page, touch, "btYes");
  s = await until(page, () => {
    const st = window.blockPuzzle.state();
    return st.notice ? st : null;
  });
  assert.match(s.notice, /Close this tab/);
  await frames(page, 5);
  assert.deepEqual(page.errors, []);
  await context.close();
});

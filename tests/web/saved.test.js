// The saved game and the tutorial in the page: a game played by real touch comes back whole
// after a reload, and a fresh profile is taught by the tutorial's first board.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { PHONES, sharedBrowser, open, until, frames, Touch, placements, pastTutorial, drop, settled } = require("./lib.js");

const KEY = "blockpuzzle.settings";
const env = sharedBrowser();
const state = (page) => page.evaluate(() => window.blockPuzzle.state());

const slotsOf = (s) => s.slots.map((p) => (p ? [p.id, p.color] : null));

// The browser is asked to keep the store once there is something to lose, and refuses here:
// each ask is counted in the store itself, so it is still readable after a reload.
function refusePersist() {
  const asks = () => Number(localStorage.getItem("persistAsks") || 0);
  if (navigator.storage)
    Object.defineProperty(navigator.storage, "persist", {
      configurable: true,
      value: () => {
        localStorage.setItem("persistAsks", String(asks() + 1));
        return Promise.resolve(false);
      },
    });
}
const persistAsks = (page) => page.evaluate(() => Number(localStorage.getItem("persistAsks") || 0));

test("two drops, a reload, and the same board, score and pieces come back", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(pastTutorial, KEY);
  await context.addInitScript(refusePersist);
  const { page } = await open(context, env.srv.url + "?seed=424242");
  const touch = await Touch.of(page);
  let s = await settled(page);
  assert.equal(await persistAsks(page), 0, "nothing to lose yet");
  for (let n = 0; n < 2; n++) {
    const [p] = placements(s);
    assert.ok(p, "no waiting piece fits");
    const before = s.Score;
    await drop(page, touch, p);
    await until(page, (want) => window.blockPuzzle.state().Score >= want, before + p.cells);
    await frames(page, 90);  // the clearing wave and any deal run out
    s = await settled(page);
  }
  const played = { Score: s.Score, board: s.board, slots: slotsOf(s) };
  assert.ok(played.Score > 0);

  await page.reload();  // pagehide saves the game
  await page.evaluate(() => window.blockPuzzle.ready);
  s = await until(page, (want) => {
    const st = window.blockPuzzle.state();
    return st && st.Score === want && st.slots.filter(Boolean).length > 0 ? st : null;
  }, played.Score, 20000);
  await frames(page, 60);  // the restored pieces slide in
  s = await state(page);
  assert.deepEqual(s.board, played.board);
  assert.deepEqual(slotsOf(s), played.slots);
  assert.notEqual(s.keyMap, "", "a restored game stays stored until a newer save replaces it");
  assert.equal(s.isSavegame, true);
  assert.equal(await persistAsks(page), 1, "the save at pagehide asked once to keep the store");
  assert.deepEqual(page.errors, [], "a refused ask changes nothing for the page");
  await context.close();
});

test("a fresh profile starts the tutorial, and its first board is solved by touch", async () => {
  const context = await env.browser.newContext({ ...PHONES["iPhone 13"] });
  const { page } = await open(context, env.srv.url + "?seed=5");
  let s = await until(page, () => {
    const st = window.blockPuzzle.state();
    return st && st.isTutorial && st.hand.gesture === "move" ? st : null;
  }, undefined, 20000);
  assert.equal(s.hand.cell, 36);
  assert.equal(s.slots[1].id, 0);
  const p = placements(s).find((q) => q.slot === 1 && q.anchor === 36);
  assert.ok(p, "the offered cell cannot reach cell 36");
  await drop(page, await Touch.of(page), p);
  s = await until(page, () => {
    const st = window.blockPuzzle.state();
    return st.Score === 9 && st.board.every((v) => v === -1) ? st : null;
  }, undefined, 10000);
  assert.equal(s.isTutorial, true);
  assert.equal(s.keyMap, "");
  // Two seconds on, the second board.
  s = await until(page, () => {
    const st = window.blockPuzzle.state();
    return st.indexTutCurrent === 1 && st.hand.gesture === "point" ? st : null;
  }, undefined, 10000);
  assert.equal(s.hand.target, "BtnRotateOff");
  assert.equal(s.slots[1].id, 1);
  assert.deepEqual(page.errors, []);
  await context.close();
});

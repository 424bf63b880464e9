// A finger's short tap turns a waiting piece on a slow phone: the Pixel 7 profile at its own
// pixel ratio with the CPU slowed 4×, so frames lag far behind the finger and only the touch
// events' own timestamps can tell a tap from a hold.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { PHONES, sharedBrowser, open, until, Touch, report } = require("./lib.js");

const KEY = "blockpuzzle.settings";
const NEVER_TURNS = [0, 8, 10];  // content/pieces.json: idNoneRotation

const env = sharedBrowser();

// Past the tutorial, today's gift claimed, rotate mode on with rotators to spend.
function seedStore(key) {
  const d = new Date();
  const two = (n) => String(n).padStart(2, "0");
  const today = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  localStorage.setItem(key, JSON.stringify({ Tutorial: 1, LastDayClaimedGift: today, is_validated_best_score: 1,
    num_rotate: 4, IsRotateOn: 1 }));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

test("Pixel 7 at 4x CPU: a 40-150 ms tap turns the piece and spends one rotator", async () => {
  const profile = PHONES["Pixel 7"];
  const context = await env.browser.newContext({ ...profile });
  await context.addInitScript(seedStore, KEY);
  const { page } = await open(context, env.srv.url + "?seed=20250101");
  const e = await page.evaluate(() => window.blockPuzzle.engine());
  assert.equal(e.width, Math.round(profile.viewport.width * profile.deviceScaleFactor), "the canvas is at the phone's pixel ratio");

  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await until(page, () => {
    const st = window.blockPuzzle.state();
    return st && st.IsPlaying && !st.IsLock && st.isRotateOn && st.slots.every((p) => p);
  }, undefined, 30000);
  await until(page, () => window.blockPuzzle.engine().idle, undefined, 10000);  // the pieces are in their slots
  const s = await page.evaluate(() => window.blockPuzzle.state());
  const slot = s.slots.findIndex((p) => !NEVER_TURNS.includes(p.id));
  assert.ok(slot >= 0, "no turnable piece was dealt");
  const at = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), s.slots[slot].pos);

  const touch = await Touch.of(page);
  const before = await page.evaluate(() => window.blockPuzzle.engine().frame);
  const held = 100;
  const tapMs = await touch.tap(at, held);
  const after = await until(page, (i) => {
    const st = window.blockPuzzle.state();
    return st.slots[i] && (st.slots[i].angle !== 0 || st.NumRotate !== 4) && !st.IsLock ? st : null;
  }, slot, 10000).catch(() => page.evaluate(() => window.blockPuzzle.state()));
  await sleep(500);
  const end = await page.evaluate(() => window.blockPuzzle.state());
  const frames = (await page.evaluate(() => window.blockPuzzle.engine().frame)) - before;
  report(`Pixel 7, 4x CPU: a ${held} ms tap (taken by the page within ${tapMs} ms), turned within ${frames} frames`);
  assert.equal(end.slots[slot].angle, 90, `the piece did not turn (angle ${end.slots[slot].angle}, first seen ${after.slots[slot].angle})`);
  assert.equal(end.NumRotate, 3);
  assert.deepEqual(page.errors, []);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await context.close();
});

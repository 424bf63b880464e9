// A browser that keeps no localStorage (it throws on access, or every write is over quota):
// the page says so once and plays on, the session's progress held in memory.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { PHONES, sharedBrowser, open, until, frames, Touch, placements, drop, settled } = require("./lib.js");

const env = sharedBrowser();
const KEY = "blockpuzzle.settings";

// Page functions, run before the page's own scripts.
function denyStorage() {
  Object.defineProperty(window, "localStorage", {
    get() { throw new DOMException("The operation is insecure.", "SecurityError"); },
  });
}
function fullStorage(key) {
  const d = new Date(), two = (n) => String(n).padStart(2, "0");
  const today = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  localStorage.setItem(key, JSON.stringify({ Tutorial: 1, LastDayClaimedGift: today }));
  Storage.prototype.setItem = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
}

const told = (page) => page.evaluate(() => window.blockPuzzle.log().filter((l) => /kept for this visit only/.test(l)).length);

test("no localStorage at all: one notice, and the game starts", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(denyStorage);
  const { page } = await open(context, env.srv.url + "?seed=3");
  const s = await until(page, () => { const s = window.blockPuzzle.state(); return s && s.notice ? s : null; });
  assert.match(s.notice, /kept for this visit only/);
  await frames(page, 60);
  assert.equal(await told(page), 1);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("every write over quota: one notice, play goes on and keeps its score in memory", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(fullStorage, KEY);
  const { page } = await open(context, env.srv.url + "?seed=3");
  const touch = await Touch.of(page);
  let s = await settled(page);
  for (let n = 0; n < 3; n++) {
    const [p] = placements(s);
    await drop(page, touch, p);
    await frames(page, 90);
    s = await settled(page);
  }
  assert.ok(s.Score > 0, "the drops scored");
  assert.equal(await told(page), 1, "said once, not at every save");
  const stored = await page.evaluate((k) => JSON.parse(localStorage.getItem(k)), KEY);
  assert.equal(stored.keyMap, undefined, "nothing reached the full storage");
  assert.deepEqual(page.errors, []);
  await context.close();
});

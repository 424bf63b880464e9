// The wasm comes in two halves: what a first session runs, and the rest
// (blockpuzzle.deferred.wasm), fetched only when one of its functions is first called, or on a
// later visit from the worker once the game has drawn. A first session must never wait for it.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { DIST, PHONES, sharedBrowser, open, until, frames, Touch, placements, pastTutorial, seedEndgame, drop, settled, report } =
  require("./lib.js");

const KEY = "blockpuzzle.settings";
const DEFERRED = "blockpuzzle.deferred.wasm";
const env = sharedBrowser();
const split = JSON.parse(fs.readFileSync(path.join(DIST, "payload.json"), "utf8")).files.some((f) => f.file === DEFERRED);
const deferred = (page) => page.evaluate(() => window.blockPuzzle.timings().deferred);
const shows = (page, name) => until(page, (n) => window.blockPuzzle.state().visible.includes(n) || null, name, 20000);
async function keys(page, ...ks) {
  for (const k of ks) {
    await page.keyboard.press(k);
    await frames(page, 6);
  }
}
async function drops(page, touch, n) {
  for (let i = 0; i < n; i++) {
    const [p] = placements(await settled(page));
    await drop(page, touch, p);
    await frames(page, 60);
  }
}
async function tap(page, touch, name) {
  const at = await until(page, (n) => (window.blockPuzzle.state().buttons || {})[n], name, 20000);
  await touch.start([await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), at)]);
  await frames(page, 4);
  await touch.end();
}
// Settings from the home screen, by keys (the round button left under PLAY), once its guard is past.
async function openSettings(page) {
  await shows(page, "LHome");
  await page.waitForTimeout(5500);
  await keys(page, "ArrowDown", "ArrowDown", "ArrowLeft", "Enter");
  await shows(page, "popupSetting");
}

// The page hidden and shown again, as when the player switches apps: the game saves. A save
// must never wait for the deferred half: a page being hidden may not fetch synchronously.
async function hideAndShow(page) {
  await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
  await page.waitForTimeout(300);
  await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
  await frames(page, 10);
}

// What first sessions do: a fresh store through the tutorial's first board; a saved game played
// to its end, past the best, and a second game begun; a store past the tutorial through a pause.
const SESSIONS = [
  ["a fresh store through the tutorial", null, async (page, touch) => {
    await page.waitForTimeout(5500);
    await keys(page, "ArrowDown", "Enter");
    await drops(page, touch, 1);
    await hideAndShow(page);
  }],
  ["a game to its end and the next begun", seedEndgame, async (page, touch) => {
    await drops(page, touch, 2);
    await shows(page, "popupHighscore");
    await tap(page, touch, "btOk");
    await shows(page, "popupGameOver");
    await hideAndShow(page);
    await tap(page, touch, "btReplay");
    await drops(page, touch, 1);
    await hideAndShow(page);
  }],
  ["a game paused and left for home", pastTutorial, async (page, touch) => {
    await drops(page, touch, 2);
    await hideAndShow(page);
    await keys(page, "Escape");
    await shows(page, "popupPause");
    await keys(page, "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
    await shows(page, "LHome");
  }],
];

test("a first session needs nothing from the deferred half; a screen it never opened fetches it once", { skip: !split }, async () => {
  for (const [what, seed, play] of SESSIONS) {
    const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
    if (seed) await context.addInitScript(seed, KEY);
    const fetched = [];
    context.on("request", (r) => { if (r.url().includes(DEFERRED)) fetched.push(r.url()); });
    const { page } = await open(context, env.srv.url + "?seed=424242");
    const touch = await Touch.of(page);
    await play(page, touch);
    const before = await deferred(page);
    assert.deepEqual([before.state, before.waits, before.hookWaits], ["absent", 0, 0],
      `${what}: ${JSON.stringify(before)} (the slot names its function in build-web/apps/web/split.placeholders)`);
    assert.deepEqual(fetched, [], `${what}: the deferred half was fetched`);
    if (what.includes("home")) {
      await openSettings(page);
      const d = await deferred(page);
      assert.equal(d.state, "linked");
      assert.equal(d.waits, 1, "one call waited for it, and only one");
      await keys(page, "Escape");
      await frames(page, 30);
      report(`deferred half fetched and linked on the first call from the settings screen: ${d.ms.toFixed(0)} ms (127.0.0.1)`);
    }
    assert.deepEqual(page.errors, [], what);
    await context.close();
  }
});

test("a later visit links the deferred half from the worker after the first frame, offline too", { skip: !split }, async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(pastTutorial, KEY);
  const { page } = await open(context, env.srv.url);
  await until(page, async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r && r.active && r.active.state === "activated";
  }, undefined, 20000);
  for (const offline of [false, true]) {
    await context.setOffline(offline);
    await page.reload();
    await page.evaluate(() => window.blockPuzzle.ready);
    const d = await until(page, () => {
      const d = window.blockPuzzle.timings().deferred;
      return d.state === "linked" ? d : null;
    }, undefined, 10000);
    assert.equal(d.waits + d.hookWaits, 0, `${offline ? "offline" : "online"}: a call waited for the deferred half`);
  }
  await settled(page);
  await keys(page, "Escape");
  await shows(page, "popupPause");
  await keys(page, "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
  await openSettings(page);
  assert.deepEqual(page.errors, []);
  await context.close();
});

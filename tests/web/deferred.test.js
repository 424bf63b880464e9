// The wasm comes in two halves: what a first session runs, and the rest
// (blockpuzzle.deferred.wasm), fetched only when one of its functions is first called, or on a
// later visit from the worker before the game starts. A first session must never wait for it.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { DIST, PHONES, sharedBrowser, open, until, frames, pastTutorial, settled, report } = require("./lib.js");
const { Twin, FIRST_SESSIONS } = require("./twin.js");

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
// Settings from the home screen, by keys (the round button left under PLAY), once its guard is past.
async function openSettings(page) {
  await shows(page, "LHome");
  await page.waitForTimeout(5500);
  await keys(page, "ArrowDown", "ArrowDown", "ArrowLeft", "Enter");
  await shows(page, "popupSetting");
}

// Each first session is played on a quiet page that no test hook touches, beside a lead page
// that works out the moves (twin.js), and the quiet page must not have waited for the deferred
// half. The last one then opens settings, which is in it: one call waits, once.
test("a first session needs nothing from the deferred half; a screen it never opened fetches it once", { skip: !split }, async () => {
  for (const [what, seed, play] of FIRST_SESSIONS) {
    const pages = [], fetched = [];
    for (const role of ["lead", "quiet"]) {
      const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
      if (seed) await context.addInitScript(seed, KEY);
      if (role === "quiet") context.on("request", (r) => { if (r.url().includes(DEFERRED)) fetched.push(r.url()); });
      pages.push((await open(context, env.srv.url + "?seed=424242")).page);
    }
    const twin = await Twin.of(...pages);
    await play(twin);
    const quiet = await deferred(twin.quiet);
    assert.deepEqual([quiet.state, quiet.waits, quiet.hookWaits], ["absent", 0, 0],
      `${what}: ${JSON.stringify(quiet)} (the slot names its function in build-web/apps/web/split.placeholders)`);
    assert.deepEqual(fetched, [], `${what}: the deferred half was fetched`);
    if (what.includes("home")) {
      await twin.keys("ArrowDown", "ArrowDown", "ArrowLeft", "Enter");
      await until(twin.quiet, () => window.blockPuzzle.timings().deferred.state === "linked", undefined, 10000);
      const d = await deferred(twin.quiet);
      assert.equal(d.waits, 1, "one call waited for it, and only one");
      await shows(twin.quiet, "popupSetting");
      report(`deferred half fetched and linked on the first call from the settings screen: ${d.ms.toFixed(0)} ms (127.0.0.1)`);
    }
    for (const page of pages) {
      assert.deepEqual(page.errors, [], what);
      await page.context().close();
    }
  }
});

test("a later visit links the deferred half from the worker before the game starts, offline too", { skip: !split }, async () => {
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
    const d = await deferred(page);
    assert.deepEqual([d.state, d.waits + d.hookWaits], ["linked", 0], `${offline ? "offline" : "online"}: ${JSON.stringify(d)}`);
  }
  await settled(page);
  await keys(page, "Escape");
  await shows(page, "popupPause");
  await keys(page, "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
  await openSettings(page);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The screens in the page: a reload shows the home screen with no loading text fading over
// its Play button, and a phone browser with navigator.vibrate buzzes on a drop and offers the
// Vibration switch, while one without it offers none.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("path");
const fs = require("fs");
const { OUT, PHONES, sharedBrowser, open, until, frames, Touch, placements, pastTutorial, drop, settled } =
  require("./lib.js");

const KEY = "blockpuzzle.settings";
const env = sharedBrowser();
const state = (page) => page.evaluate(() => window.blockPuzzle.state());

async function tap(page, touch, name) {
  const s = await until(page, (n) => {
    const st = window.blockPuzzle.state();
    return st && st.buttons && st.buttons[n] ? st : null;
  }, name);
  const at = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), s.buttons[name]);
  await touch.start([at]);
  await frames(page, 2);
  await touch.end();
  await frames(page, 3);
}

async function toSettings(page, touch) {
  await tap(page, touch, "btPause");
  await tap(page, touch, "btMenu");
  await until(page, () => window.blockPuzzle.state().visible.includes("LHome"));
  await tap(page, touch, "btSetting");
  return until(page, () => {
    const s = window.blockPuzzle.state();
    return s.visible.includes("popupSetting") ? s : null;
  });
}

test("after a reload the loading text is gone at the first frame, not fading over Play", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(pastTutorial, KEY);
  const { page } = await open(context, env.srv.url);
  await page.reload();
  await page.evaluate(() => window.blockPuzzle.ready);
  const look = await page.evaluate(() => {
    const st = getComputedStyle(document.getElementById("status"));
    return { display: st.display, opacity: st.opacity };
  });
  assert.equal(look.display, "none", `the loading text still shows (opacity ${look.opacity})`);
  fs.mkdirSync(OUT, { recursive: true });
  await page.screenshot({ path: path.join(OUT, "home-after-reload.png") });
  await context.close();
});

const buzzRecorder = () => {
  window.__buzz = [];
  Object.defineProperty(Navigator.prototype, "vibrate", {
    configurable: true, writable: true, value(ms) { window.__buzz.push(ms); return true; },
  });
};
const noMotor = () => { delete Navigator.prototype.vibrate; };

test("a browser with navigator.vibrate buzzes on a drop and offers the switch", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(pastTutorial, KEY);
  await context.addInitScript(buzzRecorder);
  const { page } = await open(context, env.srv.url + "?seed=424242");
  const touch = await Touch.of(page);
  const s = await settled(page);
  const [p] = placements(s);
  await drop(page, touch, p);
  const buzz = await until(page, () => (window.__buzz.length ? window.__buzz : null));
  assert.equal(buzz[0], 15, `pulses ${buzz}`);
  const settings = await toSettings(page, touch);
  assert.ok(settings.visible.includes("btVibration"), "no Vibration switch");
  await tap(page, touch, "btVibration");
  const stored = await page.evaluate((k) => JSON.parse(localStorage.getItem(k)), KEY);
  assert.equal(stored.IsVibrationOn, 0);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a browser without navigator.vibrate offers no switch", async () => {
  const context = await env.browser.newContext({ ...PHONES["iPhone 13"] });
  await context.addInitScript(pastTutorial, KEY);
  await context.addInitScript(noMotor);
  const { page } = await open(context, env.srv.url);
  const touch = await Touch.of(page);
  await settled(page);
  const settings = await toSettings(page, touch);
  assert.ok(settings.visible.includes("btMusic"));
  assert.ok(!settings.visible.includes("btVibration"), "a Vibration switch with no motor");
  await context.close();
});

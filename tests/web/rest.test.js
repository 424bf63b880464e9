// Screens left alone come to rest: the high-score popup's celebration, the game-over popup's
// swinging cup and the home screen each stop asking for frames within 3 s of the last frame
// that showed something new.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { PHONES, sharedBrowser, open, until, frames, Touch, report, seedEndgame } = require("./lib.js");

const KEY = "blockpuzzle.settings";
const env = sharedBrowser();

// Every frame the page asks for, and when a frame last drew something new.
function watchFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.__asked = [];
  window.__changed = 0;
  let drawn = -1;
  window.requestAnimationFrame = (f) => {
    window.__asked.push(performance.now());
    return raf((ts) => {
      f(ts);
      const e = window.blockPuzzle && window.blockPuzzle.engine && window.blockPuzzle.engine();
      if (e && e.drawn !== drawn) {
        drawn = e.drawn;
        window.__changed = performance.now();
      }
    });
  };
}

async function tapAt(page, touch, c) {
  await touch.start([c]);
  await frames(page, 4);
  await touch.end();
  await frames(page, 2);
}

async function tapButton(page, touch, name) {
  const at = await until(page, (n) => (window.blockPuzzle.state().buttons || {})[n], name);
  await tapAt(page, touch, await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), at));
}

// Waits (up to `within` ms) for the loop to stop and stay stopped for 1.5 s; returns how long
// after the last new picture it went on asking for frames.
async function rest(page, what, within = 20000) {
  const deadline = Date.now() + within;
  for (;;) {
    assert.ok(Date.now() < deadline, `${what}: still asking for frames after ${within / 1000} s`);
    await until(page, () => window.blockPuzzle.engine().idle, undefined, Math.max(1000, deadline - Date.now()));
    const at = await page.evaluate(() => ({ asked: window.__asked.length, last: window.__asked.at(-1), changed: window.__changed }));
    await page.waitForTimeout(1500);
    const later = await page.evaluate(() => ({ asked: window.__asked.length, idle: window.blockPuzzle.engine().idle }));
    if (later.idle && later.asked === at.asked) return at.last - at.changed;
  }
}

test("the high-score popup, the game-over popup and the home screen stop asking for frames within 3 s", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(seedEndgame, KEY);
  await context.addInitScript(watchFrames);
  const { page } = await open(context, env.srv.url + "?seed=11");
  const touch = await Touch.of(page);

  // The singles go to the free cells at the top row's second and fourth columns, each once
  // it rests in its slot (the restored pieces slide in).
  for (const [slot, cell] of [[0, 1], [1, 3]]) {
    await until(page, (i) => {
      const st = window.blockPuzzle.state();
      return st && st.IsPlaying && !st.IsLock && st.slots[i] && st.slots[i].CanUse;
    }, slot, 20000);
    await frames(page, 40);
    const s = await page.evaluate(() => window.blockPuzzle.state());
    const from = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), s.slots[slot].pos);
    const [cx, cy] = await page.evaluate((i) => window.blockPuzzle.cell(i), cell);
    const to = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), [cx, cy - 2]);
    await touch.start([from]);
    await frames(page, 2);
    for (let i = 1; i <= 6; i++) {
      await touch.move([{ x: from.x + (to.x - from.x) * i / 6, y: from.y + (to.y - from.y) * i / 6 }]);
      await frames(page, 1);
    }
    await page.waitForTimeout(500);
    await touch.end();
    await until(page, (n) => window.blockPuzzle.state().Score >= n, 51 + slot);
  }

  const screens = [];
  await until(page, () => window.blockPuzzle.state().visible.includes("popupHighscore"), undefined, 15000);
  screens.push(["high-score popup", await rest(page, "high-score popup")]);
  await tapButton(page, touch, "btOk");
  await until(page, () => window.blockPuzzle.state().visible.includes("popupGameOver"), undefined, 10000);
  await until(page, () => window.blockPuzzle.state().trophy === "cup_loop", undefined, 5000);  // the cup swings
  screens.push(["game-over popup", await rest(page, "game-over popup")]);
  await tapButton(page, touch, "btHome");
  await until(page, () => window.blockPuzzle.state().visible.includes("LHome"), undefined, 10000);
  screens.push(["home screen", await rest(page, "home screen")]);

  for (const [what, ms] of screens) assert.ok(ms <= 3000, `${what}: frames asked for ${ms.toFixed(0)} ms after the last change`);
  assert.deepEqual(page.errors, []);
  report(`screens at rest: ${screens.map(([w, ms]) => `${w} stopped ${(ms / 1000).toFixed(2)} s after its last change`).join(", ")}`);
  await context.close();
});

// The web backend in headless Chromium: a drawn frame, touch and mouse reaching the engine
// by the page's rules, the back gesture and Escape, and the page lifecycle.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("path");
const { OUT, PHONES, sharedBrowser, open, until, frames, Touch, decodePng, drawnShare, report } = require("./lib.js");

const env = sharedBrowser();

const engineState = (page) => page.evaluate(() => window.blockPuzzle.engine());
// A calm spot to press: the middle of the canvas, clear of buttons at its edges.
async function middle(page) {
  const b = await page.locator("#canvas").boundingBox();
  return { box: b, x: b.x + b.width / 2, y: b.y + b.height / 2 };
}

test("the page draws a frame and a touch reaches the engine, audio (the page's own audio graph) only after it", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  const { page, firstFrameMs } = await open(context, env.srv.url + "?seed=7");
  await frames(page, 10);

  const shot = await page.locator("#canvas").screenshot({ path: path.join(OUT, "first-frame-pixel7.png") });
  const png = decodePng(shot);
  const share = drawnShare(png);
  assert.ok(share > 0.02, `only ${(share * 100).toFixed(2)}% of the canvas differs from its background`);

  const before = await engineState(page);
  assert.equal(before.audio, "none", "audio must stay off until the first touch");
  const touch = await Touch.of(page);
  const m = await middle(page);
  await touch.start([m]);
  await frames(page, 2);
  let e = await engineState(page);
  assert.equal(e.presses, before.presses + 1);
  assert.equal(e.held, true);
  // Backing pixels = CSS pixels times the device pixel ratio, from the canvas's corner.
  assert.ok(Math.abs(e.fed[0] - (m.x - m.box.x) * e.dpr) < 2 && Math.abs(e.fed[1] - (m.y - m.box.y) * e.dpr) < 2,
    `fed ${e.fed} for a touch at ${m.x},${m.y}`);
  await touch.end();
  await frames(page, 3);
  e = await engineState(page);
  assert.equal(e.held, false);
  assert.equal(e.presses, before.presses + 1, "the browser's mouse replay of the tap is not a second press");
  assert.notEqual(e.audio, "none", "the first touch starts audio");
  // Each voice plays as a buffer source in the page's audio graph.
  await until(page, () => window.blockPuzzle.engine().audioPath === "graph");
  assert.deepEqual(page.errors, []);

  report(`web first drawn frame (Pixel 7 profile, 127.0.0.1): ${firstFrameMs.toFixed(0)} ms after navigation start`);
  await context.close();
});

test("touch rules: a second finger is ignored, a touch leaving the canvas still releases", async () => {
  // A wide window letterboxes the canvas, so there is page outside it to slide onto.
  const context = await env.browser.newContext({ viewport: { width: 1200, height: 800 }, hasTouch: true });
  const { page } = await open(context, env.srv.url + "?seed=3");
  const touch = await Touch.of(page);
  const m = await middle(page);
  assert.ok(m.box.width < 1200 * 0.8, `canvas ${m.box.width}px wide is not letterboxed`);
  assert.ok(Math.abs(m.box.width / m.box.height - 0.75) < 0.01);

  const start = await engineState(page);
  await touch.start([{ x: m.x, y: m.y, id: 1 }]);
  await frames(page, 2);
  await touch.start([{ x: m.x, y: m.y, id: 1 }, { x: m.x + 60, y: m.y + 40, id: 2 }]);
  await touch.move([{ x: m.x, y: m.y, id: 1 }, { x: m.x + 90, y: m.y + 90, id: 2 }]);
  await frames(page, 2);
  let e = await engineState(page);
  assert.equal(e.presses, start.presses + 1, "the second finger pressed again");
  const fedAtFirst = [e.fed[0], e.fed[1]];
  assert.ok(Math.abs(fedAtFirst[0] - (m.x - m.box.x)) < 2, `the second finger moved the pointer: ${e.fed}`);

  // The second finger lifts (a point left out of a move is released), the first slides far
  // off the canvas and lifts there.
  await touch.move([{ x: m.x, y: m.y, id: 1 }]);
  await frames(page, 1);
  assert.equal((await engineState(page)).held, true, "lifting the second finger released the first");
  await touch.move([{ x: m.box.x + m.box.width + 150, y: m.y, id: 1 }]);
  await frames(page, 2);
  e = await engineState(page);
  assert.equal(e.held, true);
  assert.ok(e.fed[0] > m.box.width, "moves outside the canvas are still followed");
  await touch.end();
  await frames(page, 2);
  assert.equal((await engineState(page)).held, false);

  // A mouse click straight after a touch is the browser's replay, not a press...
  await page.mouse.click(m.x, m.y);
  await frames(page, 2);
  assert.equal((await engineState(page)).presses, start.presses + 1);
  // ...but a mouse press once the touch is long gone is one.
  await page.waitForTimeout(1100);
  await page.mouse.move(m.x, m.y);
  await page.mouse.down();
  await frames(page, 2);
  e = await engineState(page);
  assert.equal(e.presses, start.presses + 2);
  await page.mouse.move(m.box.x + m.box.width + 100, m.y);  // the button is let go outside
  await page.mouse.up();
  await frames(page, 2);
  assert.equal((await engineState(page)).held, false);
  await context.close();
});

test("the back gesture and Escape reach the game as the back key and the page stays", async () => {
  const context = await env.browser.newContext({ ...PHONES["iPhone 13"] });
  const { page } = await open(context, env.srv.url + "?seed=5");
  const url = page.url();
  const start = await engineState(page);
  await page.keyboard.press("Escape");
  await until(page, (n) => window.blockPuzzle.engine().backs >= n, start.backs + 1);
  await page.evaluate(() => history.back());
  await until(page, (n) => window.blockPuzzle.engine().backs >= n, start.backs + 2);
  await page.evaluate(() => history.back());
  await until(page, (n) => window.blockPuzzle.engine().backs >= n, start.backs + 3);
  await frames(page, 3);
  assert.equal(page.url(), url);
  assert.equal((await engineState(page)).backs, start.backs + 3);
  await context.close();
});

// The engine demo stores no settings, so failed saves show only with the game scene.
const storesSettings = async (page) => (await engineState(page)).scene !== "Demo";

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("hiding the page pauses the game; showing it resumes without counting the hidden time", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  const { page } = await open(context, env.srv.url + "?seed=9");
  await frames(page, 5);
  await setHidden(page, true);
  const hidden = await engineState(page);
  assert.equal(hidden.hidden, true);
  await page.waitForTimeout(2000);
  assert.equal((await engineState(page)).frame, hidden.frame, "frames ran while hidden");

  // Software GL draws a phone-sized canvas at a few frames a second, so the bound is loose:
  // two frames after two seconds hidden.
  await setHidden(page, false);
  await frames(page, 2);
  const shown = await engineState(page);
  assert.equal(shown.hidden, false);
  assert.ok(shown.time - hidden.time < 1.0, `the hidden time counted as game time (${shown.time - hidden.time}s over ${shown.frame - hidden.frame} frames, real ${shown.realtime - hidden.realtime})`);
  await context.close();
});

test("bad localStorage: unreadable, full or disabled, the game starts and says so once", async (t) => {
  const cases = [
    {
      name: "unreadable value",
      init: () => localStorage.setItem("blockpuzzle.settings", "{not json"),
      check: async (page, log) => {
        assert.equal(log.filter((l) => /^ERROR/.test(l)).length, 1, log.join("\n"));
        const aside = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("blockpuzzle.settings.bad-")));
        assert.equal(aside.length, 1, "the unreadable copy was not kept aside");
      },
    },
    {
      name: "full",
      init: () => {
        // A player past the tutorial: the game's first start has settings to write.
        if (localStorage.getItem("blockpuzzle.settings") === null)
          localStorage.setItem("blockpuzzle.settings", JSON.stringify({ Tutorial: 1 }));
        Storage.prototype.setItem = function () { throw new DOMException("quota", "QuotaExceededError"); };
      },
      hide: true,
      needsWrites: true,
      check: async (page, log) => {
        assert.ok(log.some((l) => /^ERROR/.test(l) && /QuotaExceededError/.test(l)), log.join("\n"));
      },
    },
    {
      name: "disabled",
      init: () => {
        Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });
      },
      hide: true,
      check: async (page, log) => {
        assert.ok(log.some((l) => /^ERROR/.test(l) && /SecurityError/.test(l)), log.join("\n"));
      },
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async (st) => {
      const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
      await context.addInitScript(c.init);
      const { page } = await open(context, env.srv.url + "?seed=11");
      await frames(page, 5);
      if (c.needsWrites && !(await storesSettings(page))) {
        await context.close();
        return st.skip("the demo scene writes no settings");
      }
      if (c.hide) await setHidden(page, true);
      await c.check(page, await page.evaluate(() => window.blockPuzzle.log()));
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }
});

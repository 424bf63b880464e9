// The page itself: no layout shift, no zoom or scroll under touch (against a plain page that
// does zoom), the first-visit byte budget, a loop that idles and wakes on a touch, a loading
// figure over every byte, and bad downloads or a missing WebGL told on the page.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { DIST, PHONES, sharedBrowser, launch, open, until, frames, Touch, report } = require("./lib.js");
const { createServer } = require("../../apps/web/serve.js");

const env = sharedBrowser();
const KEY = "blockpuzzle.settings";

// Every layout shift from navigation on, input-driven ones included.
function watchShifts() {
  window.__shifts = [];
  new PerformanceObserver((l) => {
    for (const e of l.getEntries()) window.__shifts.push({ value: e.value, recent: e.hadRecentInput,
      sources: (e.sources || []).map((s) => s.node ? s.node.nodeName + "#" + (s.node.id || "") : "?") });
  }).observe({ type: "layout-shift", buffered: true });
}
const shiftTotal = (page) => page.evaluate(() => window.__shifts.reduce((a, b) => a + b.value, 0));

async function tapMiddle(page, touch) {
  const b = await page.locator("#canvas").boundingBox();
  const p = { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  await touch.start([p]);
  await frames(page, 2);
  await touch.end();
  await frames(page, 2);
}

const LANDSCAPE = { viewport: { width: 839, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
  userAgent: PHONES["Pixel 7"].userAgent };

for (const [name, profile] of [["portrait", PHONES["Pixel 7"]], ["landscape", LANDSCAPE]]) {
  test(`${name}: no layout shift up to the first frame + 0.5 s, after a touch or a resize`, async () => {
    const context = await env.browser.newContext({ ...profile });
    await context.addInitScript(watchShifts);
    const { page } = await open(context, env.srv.url + "?seed=3");
    await page.waitForTimeout(500);
    await tapMiddle(page, await Touch.of(page));
    await page.waitForTimeout(300);
    const atStart = await shiftTotal(page);
    // A resize re-lays the page out; the browser marks that shift as expected (recent input).
    // Nothing else may move after it.
    const before = await page.evaluate(() => window.__shifts.length);
    const { width, height } = profile.viewport;
    await page.setViewportSize({ width: height, height: width });
    await page.waitForTimeout(300);
    // The backing store follows the new box, also when the page had gone idle.
    const e = await page.evaluate(() => window.blockPuzzle.engine());
    const box = await page.locator("#canvas").boundingBox();
    assert.ok(Math.abs(e.width - box.width * e.dpr) <= 1 && Math.abs(e.height - box.height * e.dpr) <= 1,
      `backing ${e.width}x${e.height} for a ${box.width}x${box.height} box`);
    const after = await page.evaluate((n) => window.__shifts.slice(n).filter((s) => !s.recent), before);
    const total = after.reduce((a, s) => a + s.value, 0);
    assert.ok(atStart < 0.01, `layout shift ${atStart} to first frame + 0.5 s and a touch: ` +
      JSON.stringify(await page.evaluate(() => window.__shifts)));
    assert.ok(total < 0.01, `layout shift ${total} after a resize: ${JSON.stringify(after)}`);
    report(`layout shift (${name}): ${atStart.toFixed(4)} to first frame + 0.5 s and a touch, ${total.toFixed(4)} after a resize`);
    await context.close();
  });
}

// Pinch, swipe and double tap with real touch events; zoom and scroll read back.
async function gestures(page) {
  const touch = await Touch.of(page);
  const c = { x: 206, y: 420 };
  const pause = () => page.waitForTimeout(60);
  await touch.start([{ x: c.x - 20, y: c.y, id: 1 }, { x: c.x + 20, y: c.y, id: 2 }]);
  for (let i = 1; i <= 10; i++) {
    await touch.move([{ x: c.x - 20 - 12 * i, y: c.y - 6 * i, id: 1 }, { x: c.x + 20 + 12 * i, y: c.y + 6 * i, id: 2 }]);
    await pause();
  }
  await touch.end();
  await page.waitForTimeout(300);
  const afterPinch = await viewState(page);
  await touch.start([{ x: c.x, y: 700 }]);
  for (let i = 1; i <= 10; i++) {
    await touch.move([{ x: c.x, y: 700 - 50 * i }]);
    await pause();
  }
  await touch.end();
  await page.waitForTimeout(300);
  const afterSwipe = await viewState(page);
  for (let k = 0; k < 2; k++) {
    await touch.start([c]);
    await touch.end();
    await page.waitForTimeout(80);
  }
  await page.waitForTimeout(500);
  return { afterPinch, afterSwipe, afterDoubleTap: await viewState(page) };
}
const viewState = (page) => page.evaluate(() => ({
  scale: Math.round(window.visualViewport.scale * 100) / 100,
  scroll: Math.round(window.scrollY + window.visualViewport.offsetTop + window.visualViewport.offsetLeft),
}));

test("pinch, swipe and double tap leave zoom 1 and scroll 0; a plain page under the same touches moves", async () => {
  const plain = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
    <body style="margin:0"><div style="height:3000px;background:linear-gradient(#123,#abc)">plain</div></body>`;
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  const control = await context.newPage();
  await control.route("**/plain.html", (r) => r.fulfill({ contentType: "text/html", body: plain }));
  await control.goto(env.srv.url + "plain.html");
  const moved = await gestures(control);
  assert.ok(moved.afterPinch.scale > 1.05, `the control page did not zoom: ${JSON.stringify(moved)}`);
  assert.ok(moved.afterSwipe.scroll > 20, `the control page did not scroll: ${JSON.stringify(moved)}`);

  const { page } = await open(context, env.srv.url + "?seed=4");
  const still = await gestures(page);
  const flat = { scale: 1, scroll: 0 };
  assert.deepEqual(still, { afterPinch: flat, afterSwipe: flat, afterDoubleTap: flat });
  assert.deepEqual(page.errors, []);
  await context.close();
});

// Everything a fresh profile fetches on its first visit, service worker precache included,
// as a gzip-only server sends it: never above the ceiling below, so nothing grows it unnoticed. Game
// records and replays, statistics, play by keys, the screen-reader texts, the access switches,
// haptics and the progress file took it from 200 to 229 KB; zopfli's gzip, the browser's
// Math and input events of the page's own took 20 KB of that back. Leaving out what opaque
// shapes hide (the renderer's occlusion pass) costs 1.3 KB, less 0.4 KB for two insertion
// sorts in place of std::sort. The wasm cut in two, its deferred half fetched only when a
// function of it is first called, took it from 199 to 177 KB.
const FIRST_VISIT_BUDGET_KB = 177;
test("first visit stays within its byte budget", async () => {
  const sent = [];
  const srv = await createServer({ dir: DIST, encodings: ["gzip"], onSent: (s) => sent.push(s) }).listen();
  const browser = await launch();
  try {
    const context = await browser.newContext({ ...PHONES["Pixel 7"] });
    const { page } = await open(context, srv.url);
    await until(page, async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.active && r.active.state === "activated";
    }, undefined, 20000);
    await page.waitForTimeout(300);
    const byFile = new Map();
    for (const s of sent) byFile.set(s.path, (byFile.get(s.path) || 0) + s.bytes);
    const total = [...byFile.values()].reduce((a, b) => a + b, 0);
    const list = [...byFile].map(([f, b]) => `${f} ${(b / 1024).toFixed(1)}`).join(", ");
    report(`first visit over the wire (gzip, service worker precache included): ${(total / 1024).toFixed(1)} KB in ` +
      `${sent.length} responses (${list})`);
    const kb = total / 1024;
    assert.ok(kb <= FIRST_VISIT_BUDGET_KB, `first visit ${kb.toFixed(1)} KB gzip, above its ${FIRST_VISIT_BUDGET_KB} KB budget: ${list}`);
    await context.close();
  } finally {
    await browser.close();
    srv.server.close();
  }
});

test("the page stops asking for frames when nothing moves and draws again on a touch", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"], deviceScaleFactor: 1 });
  await context.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.__rafs = 0;
    // Each frame's engine clock, once the test asks for it.
    window.__steps = null;
    window.requestAnimationFrame = (f) => {
      window.__rafs++;
      return raf((ts) => {
        f(ts);
        if (window.__steps && window.blockPuzzle) window.__steps.push(window.blockPuzzle.engine());
      });
    };
    // A player past the first-run tutorial, whose pointing hand never rests, and past today's
    // daily gift, so the board is what comes to rest.
    const d = new Date();
    const two = (n) => String(n).padStart(2, "0");
    const today = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
    if (localStorage.getItem("blockpuzzle.settings") === null)
      localStorage.setItem("blockpuzzle.settings",
        JSON.stringify({ Tutorial: 1, is_validated_best_score: 1, LastDayClaimedGift: today }));
  });
  const { page } = await open(context, env.srv.url + "?seed=8");
  const idle = await until(page, () => {
    const e = window.blockPuzzle.engine();
    return e.idle ? { ...e, rafs: window.__rafs } : null;
  }, undefined, 30000);
  await page.waitForTimeout(1500);
  const later = await page.evaluate(() => ({ ...window.blockPuzzle.engine(), rafs: window.__rafs }));
  assert.equal(later.rafs, idle.rafs, "frames were asked for while idle");
  assert.equal(later.frame, idle.frame);

  await page.evaluate(() => { window.__steps = []; });
  await tapMiddle(page, await Touch.of(page));
  const woke = await page.evaluate(() => ({ ...window.blockPuzzle.engine(), rafs: window.__rafs }));
  assert.ok(woke.frame > idle.frame && woke.rafs > idle.rafs, `a touch did not wake the loop: ${JSON.stringify([idle, woke])}`);
  // The idle second and a half is no frame time: the first frame after it is one 1/60 s step.
  const first = await page.evaluate((f) => window.__steps.find((e) => e.frame === f + 1), idle.frame);
  assert.ok(first, "no frame recorded after the wake");
  assert.ok(first.time - idle.time < 0.02, `the first frame after idling stepped ${(first.time - idle.time).toFixed(3)} s`);
  // The quiet frames before idling showed nothing new and were not drawn again; a new size is.
  assert.ok(idle.drawn > 0 && idle.drawn < idle.frame, `frames drawn ${idle.drawn} of ${idle.frame}`);
  const before = await page.evaluate(() => window.blockPuzzle.engine().drawn);
  await page.setViewportSize({ width: 400, height: 760 });
  await until(page, (n) => window.blockPuzzle.engine().drawn > n || null, before, 5000);
  report(`idle: loop stopped at frame ${idle.frame} (${idle.time.toFixed(2)} s of game time), woke on a touch`);
  await context.close();
});

test("a frame whose call comes late on a busy page does not cost the next screen frame", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"], deviceScaleFactor: 1 });
  await context.addInitScript(() => {
    // Each animation frame's call is held back 0-12 ms, as other work on a busy phone holds
    // it; each call notes its screen-frame time and whether the engine ran a frame in it.
    const raf = window.requestAnimationFrame.bind(window);
    let k = 7;
    window.__calls = [];
    window.requestAnimationFrame = (f) => raf((ts) => {
      k = (k * 48271) % 2147483647;
      for (const until = performance.now() + (k % 13); performance.now() < until;);
      const engine = () => window.blockPuzzle && window.blockPuzzle.engine();
      const before = engine();
      f(ts);
      const after = engine();
      if (before && after) window.__calls.push([ts, after.frame > before.frame]);
    });
  });
  const { page } = await open(context, env.srv.url + "?seed=8");
  const touch = await Touch.of(page);
  for (let i = 0; i < 4; i++) await tapMiddle(page, touch);
  await until(page, () => window.blockPuzzle.engine().idle, undefined, 30000);
  // Calls one screen frame (1/60 s) after the one before: each must have run a frame.
  const calls = await page.evaluate(() => window.__calls);
  const next = calls.filter(([ts], i) => i > 0 && ts - calls[i - 1][0] > 15 && ts - calls[i - 1][0] < 18.5);
  const skipped = next.filter(([, ran]) => !ran).length;
  assert.ok(next.length >= 20, `only ${next.length} calls a screen frame apart`);
  assert.equal(skipped, 0, `${skipped} of ${next.length} frames a screen frame apart were skipped`);
  await context.close();
});

test("the loading figure counts every byte and never shows 100 % before the game draws", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(() => {
    window.__shown = [];
    new MutationObserver((list) => {
      for (const r of list) if (r.attributeName === "aria-valuenow") window.__shown.push(+r.target.getAttribute("aria-valuenow"));
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ["aria-valuenow"] });
  });
  // The wasm comes last, after the data pack and the glue are in.
  await context.route("**/blockpuzzle.wasm", async (r) => {
    await new Promise((res) => setTimeout(res, 700));
    const resp = await r.fetch();
    await r.fulfill({ response: resp });
  });
  const { page } = await open(context, env.srv.url);
  const shown = await page.evaluate(() => window.__shown);
  const sizes = JSON.parse(fs.readFileSync(path.join(DIST, "payload.json"), "utf8")).files;
  const wasmShare = sizes.find((f) => f.file === "blockpuzzle.wasm").raw / sizes.filter((f) => /blockpuzzle\./.test(f.file))
    .reduce((a, f) => a + f.raw, 0);
  assert.ok(shown.length > 0, "no loading figure was shown");
  assert.ok(shown.every((p, i) => p <= 99 && (i === 0 || p >= shown[i - 1])), `figures ${shown}`);
  assert.ok(Math.max(...shown) >= 95, `the figure stopped at ${Math.max(...shown)} %`);
  // While the wasm waited, the figure sat below its share.
  const beforeWasm = shown.filter((p) => p < 99 * (1 - wasmShare) + 1);
  assert.ok(beforeWasm.length > 0 && shown.some((p) => p > 99 * (1 - wasmShare) + 1), `figures ${shown}, wasm share ${wasmShare}`);
  assert.equal(await page.locator("#status").getAttribute("class"), "gone");
  await context.close();
});

// Each failure: the page says so with a reload button, one error is logged, and the stored
// settings are exactly as they were.
test("bad downloads, a picture that does not decode, no WebGL: a message, a reload, one error", async (t) => {
  const stored = JSON.stringify({ best_score: 41, Tutorial: 1 });
  const pack = fs.readFileSync(path.join(DIST, "blockpuzzle.data"));
  const n = pack.readUInt32LE(0), index = JSON.parse(pack.subarray(4, 4 + n).toString());
  // The font page with its pixel data garbled (the signature stays, so it looks like one).
  const badPicture = Buffer.from(pack);
  let at = 4 + n;
  for (const [file, size] of index) {
    if (/^\/assets\/font\.(png|webp)$/.test(file)) badPicture.fill(0x5a, at + 40, at + size - 12);
    at += size;
  }
  const cases = [
    { name: "data pack missing", route: ["**/blockpuzzle.data", (r) => r.fulfill({ status: 404, body: "no" })], text: /could not be loaded/ },
    { name: "data pack corrupt", route: ["**/blockpuzzle.data", (r) => r.fulfill({ body: pack.subarray(0, 5000) })], text: /could not be loaded/ },
    { name: "wasm download fails", route: ["**/blockpuzzle.wasm", (r) => r.abort("connectionreset")], text: /could not be loaded/ },
    { name: "wasm corrupt", route: ["**/blockpuzzle.wasm", (r) => r.fulfill({ contentType: "application/wasm", body: Buffer.from("not wasm at all") })], text: /could not be loaded/ },
    { name: "picture does not decode", route: ["**/blockpuzzle.data", (r) => r.fulfill({ body: badPicture })], text: /pictures could not be loaded/ },
    { name: "no WebGL", init: () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) { return /webgl/.test(type) ? null : get.call(this, type, ...rest); };
    }, text: /cannot draw the game/ },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const context = await env.browser.newContext({ ...PHONES["Pixel 7"], serviceWorkers: "block" });
      await context.addInitScript(([k, v]) => { if (!sessionStorage.getItem("seeded")) { sessionStorage.setItem("seeded", "1"); localStorage.setItem(k, v); } }, [KEY, stored]);
      if (c.init) await context.addInitScript(c.init);
      if (c.route) await context.route(...c.route);
      const page = await context.newPage();
      const consoleErrors = [];
      page.on("console", (m) => { if (m.type() === "error") consoleErrors.push(m.text()); });
      await page.goto(env.srv.url);
      const failure = await page.evaluate(() => window.blockPuzzle.ready.then(() => null, (e) => String(e.message)));
      assert.match(failure || "", c.text);
      await page.waitForTimeout(300);
      assert.match(await page.locator("#status-text").textContent(), c.text);
      assert.ok(await page.locator("#reload").isVisible(), "no reload offered");
      const log = await page.evaluate(() => window.blockPuzzle.log());
      assert.equal(log.filter((l) => /^ERROR/.test(l)).length, 1, log.join("\n"));
      assert.equal(consoleErrors.filter((l) => /ERROR/.test(l)).length, 1, consoleErrors.join("\n"));
      const keys = await page.evaluate(() => Object.keys(localStorage));
      assert.deepEqual(keys, [KEY]);
      assert.equal(await page.evaluate((k) => localStorage.getItem(k), KEY), stored);
      // The reload button reloads the page.
      await Promise.all([page.waitForEvent("load"), page.locator("#reload").click()]);
      await context.close();
    });
  }
});

// The outside services in the browser: the remote configuration fetched from the page's own
// origin only, and the analytics events kept in the page's memory for the hook.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { PHONES, sharedBrowser, open, until, frames, Touch } = require("./lib.js");

const KEY = "blockpuzzle.settings";
const env = sharedBrowser();

async function phone(settings) {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"], serviceWorkers: "block" });
  await context.addInitScript(([key, value]) => {
    if (localStorage.getItem(key) === null) localStorage.setItem(key, value);
  }, [KEY, JSON.stringify(settings)]);
  return context;
}

test("remote configuration comes from the page's own origin only", async () => {
  const context = await phone({ Tutorial: 1, RemoteConfigFile: "remote-config.json" });
  const asked = [];
  await context.route("**/remote-config.json", (route) => {
    asked.push(route.request().url());
    route.fulfill({ contentType: "application/json", body: JSON.stringify({ adUnitRewarded: "house_night" }) });
  });
  const { page } = await open(context, env.srv.url + "?seed=3");
  const unit = await until(page, () => {
    const s = window.blockPuzzle.state();
    return s && s.ad && s.ad.unit === "house_night" ? s.ad.unit : null;
  });
  assert.equal(unit, "house_night");
  assert.equal(asked.length, 1, "fetched once");
  assert.ok(asked[0].startsWith(env.srv.url));
  await context.close();

  const foreign = await phone({ Tutorial: 1, RemoteConfigFile: "https://elsewhere.example/remote.json" });
  const outside = [];
  foreign.on("request", (r) => { if (!r.url().startsWith(env.srv.url)) outside.push(r.url()); });
  const other = await open(foreign, env.srv.url + "?seed=3");
  const line = await until(other.page, () => window.blockPuzzle.log().find((l) => l.includes("NotSameOrigin")) || null);
  assert.match(line, /remote configuration fetch failed: NotSameOrigin/);
  const s = await other.page.evaluate(() => window.blockPuzzle.state());
  assert.equal(s.ad.unit, "house_rotator");
  assert.deepEqual(outside, [], "nothing is asked of another origin");
  assert.deepEqual(other.page.errors, []);
  await foreign.close();
});

test("analytics events stay in the page and the hook reads copies of them", async () => {
  const context = await phone({ Tutorial: 1 });
  const { page } = await open(context, env.srv.url + "?seed=3");
  const events = await page.evaluate(() => window.blockPuzzle.events());
  assert.ok(Array.isArray(events));
  const mutated = await page.evaluate(() => {
    const e = window.blockPuzzle.events();
    e.push({ name: "forged" });
    return window.blockPuzzle.events().some((x) => x.name === "forged");
  });
  assert.equal(mutated, false);
  await context.close();
});

// Today's gift claimed, so the home screen goes on to a game by itself.
function today() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

// A finger's tap on the shown button of that name.
async function tapper(page) {
  const touch = await Touch.of(page);
  return async function tap(name) {
    const at = await until(page, (n) => {
      const s = window.blockPuzzle.state();
      return s && s.buttons && s.buttons[n] ? s.buttons[n] : null;
    }, name);
    const c = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), at);
    await touch.start([c]);
    await frames(page, 4);
    await touch.end();
    await frames(page, 2);
  };
}

// The game the home screen started, once its header has slid in.
async function inGame(page) {
  await until(page, () => {
    const st = window.blockPuzzle.state();
    return st && st.IsPlaying && !st.IsLock && st.slots.some((p) => p && p.CanUse);
  }, undefined, 15000);
  // The wall clock: a page at rest asks for no frames, so its own clock stands still.
  await page.waitForTimeout(1000);
}

test("a rotator earned by touch: the rotator popup, a watched video, kept after a reload", async () => {
  const context = await phone({ Tutorial: 1, LastDayClaimedGift: today(), num_rotate: 2 });
  const { page } = await open(context, env.srv.url + "?seed=5");
  const tap = await tapper(page);
  const state = () => page.evaluate(() => window.blockPuzzle.state());

  // The pause popup leads to the rotator popup.
  await inGame(page);
  await until(page, () => window.blockPuzzle.state().ad.state === "Ready");
  await tap("btPause");
  await tap("btRotate");
  let s = await until(page, () => {
    const st = window.blockPuzzle.state();
    return st.visible.includes("popupShop") ? st : null;
  });
  assert.equal(s.shop.count, "2");
  await tap("btWatchAds");
  s = await state();
  assert.ok(s.visible.includes("HouseVideo"));
  assert.equal(s.ad.state, "Showing");
  assert.equal(s.timeScale, 0);
  // The video keeps frames coming while it counts down.
  const t0 = await page.evaluate(() => window.blockPuzzle.engine().realtime);
  await until(page, (t) => window.blockPuzzle.engine().realtime > t + 5.3, t0, 15000);
  await tap("btCloseVideo");
  s = await until(page, () => {
    const st = window.blockPuzzle.state();
    return st.NumRotate === 3 && st.shop && st.shop.count === "3" ? st : null;
  });
  assert.equal(s.notice, "You have received 1 block rotator");
  assert.equal(s.timeScale, 1);
  assert.ok(!s.visible.includes("HouseVideo"));

  await page.reload();
  await page.evaluate(() => window.blockPuzzle.ready);
  s = await until(page, () => {
    const st = window.blockPuzzle.state();
    return st && st.NumRotate !== undefined && st.visible.includes("LHome") ? st : null;
  });
  assert.equal(s.NumRotate, 3, "the rotator survives a reload");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("five stars open the market page from the tap itself, once; fewer open nothing", async () => {
  const context = await phone({ Tutorial: 1, LastDayClaimedGift: today() });
  const opened = [];
  await context.route("https://apps.example.com/**", (route) => route.fulfill({ contentType: "text/html", body: "market" }));
  const { page } = await open(context, env.srv.url + "?seed=5");
  context.on("page", (p) => opened.push(p.url() || "pending"));
  const tap = await tapper(page);
  await inGame(page);
  await tap("btPause");
  await tap("btMenu");
  await tap("btRate");
  await until(page, () => window.blockPuzzle.state().stars === 5);
  await tap("btStar2");
  await tap("btOk");
  await frames(page, 5);
  assert.equal(opened.length, 0, "two stars open nothing");
  await tap("btRate");
  await until(page, () => window.blockPuzzle.state().stars === 5);
  const popup = context.waitForEvent("page", { timeout: 5000 });
  await tap("btOk");
  const market = await popup;
  await frames(page, 10);
  assert.equal(opened.length, 1, "opened once, not again by the frame that handles the tap");
  const log = await page.evaluate(() => window.blockPuzzle.log());
  assert.ok(log.some((l) => l.includes("OpenUrl from the tap: https://apps.example.com/")), "inside the tap's handler");
  await market.waitForURL(/apps\.example\.com/, { timeout: 5000 });
  assert.equal(market.url(), "https://apps.example.com/details?id=com.studio.blockpuzzle");
  const events = (await page.evaluate(() => window.blockPuzzle.events())).map((e) => e.name);
  assert.deepEqual(events.filter((n) => n.startsWith("Rate") || n === "OpenRate"), ["OpenRate", "Rate 2", "OpenRate", "Rate 5"]);
  await context.close();
});

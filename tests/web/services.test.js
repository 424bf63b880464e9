// The outside services in the browser: the remote configuration fetched from the page's own
// origin only, and the analytics events kept in the page's memory for the hook.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { PHONES, sharedBrowser, open, until } = require("./lib.js");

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

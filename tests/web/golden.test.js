// The golden game in the page: the scripted drops of tests/golden/golden-game.json, made by
// touch, must end on the state hash the native suite checks too.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { PHONES, sharedBrowser, open, until, Touch, placements, drop, settled, pastTutorial } = require("./lib.js");

const golden = JSON.parse(fs.readFileSync(path.resolve(__dirname, "../golden/golden-game.json"), "utf8"));
const env = sharedBrowser();

test("the golden game ends on the same hash as natively", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(pastTutorial, "blockpuzzle.settings");
  const { page } = await open(context, env.srv.url + "?seed=" + golden.seed);
  const touch = await Touch.of(page);
  for (const [slot, anchor] of golden.drops) {
    const s = await settled(page);
    const p = placements(s).find((q) => q.slot === slot && q.anchor === anchor);
    assert.ok(p, `slot ${slot} does not fit on cell ${anchor}: the deal differs`);
    await drop(page, touch, p);
  }
  // The last clear may still be scoring: wait for the hash, then compare what stands.
  const s = await until(page, (h) => { const s = window.blockPuzzle.state(); return s && s.hash === h ? s : null; },
    golden.hash).catch(() => page.evaluate(() => window.blockPuzzle.state()));
  assert.equal(s.Score, golden.score);
  assert.equal(s.hash, golden.hash);
  assert.deepEqual(page.errors, []);
  await context.close();
});

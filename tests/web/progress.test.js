// The whole progress across builds: what the native runner exports imports in the page, and
// what the page exports imports natively, each through the confirmation; a damaged copy is
// refused in the page with its reason and changes nothing.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { PHONES, sharedBrowser, open, until, frames, Touch, pastTutorial, runner } = require("./lib.js");

const env = sharedBrowser();

async function tapButton(page, touch, name) {
  const s = await until(page, (n) => { const s = window.blockPuzzle.state(); return s.buttons[n] ? s : null; }, name);
  await page.waitForTimeout(300);  // past the popup's opening
  const at = await page.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), s.buttons[name]);
  await touch.tap(at, 80);
}

test("progress exported natively imports in the page, and the other way round", async () => {
  const r = runner(["--no-render", "--seed", "5"]);
  await r.ask({ op: "frames", n: 2 });  // the home screen has read the store once
  for (const [key, value] of [["Tutorial", 1], ["best_score", 777], ["num_rotate", 6], ["stat_games", 12]])
    await r.ask({ op: "set", key, value });
  const native = (await r.ask({ op: "progress" })).progress;
  assert.match(native, /^BPP1\./);

  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(pastTutorial, "blockpuzzle.settings");
  const { page } = await open(context, env.srv.url + "?seed=5");
  const touch = await Touch.of(page);
  const refused = await page.evaluate((t) => window.blockPuzzle.importProgress(t.slice(0, -9)), native);
  assert.match(refused.error, /^(truncated|tampered)/);
  assert.equal((await page.evaluate(() => window.blockPuzzle.state())).BestScore, 0, "a refusal changes nothing");

  assert.deepEqual(await page.evaluate((t) => window.blockPuzzle.importProgress(t), native), {});
  await tapButton(page, touch, "btYes");
  const s = await until(page, () => { const s = window.blockPuzzle.state(); return s.BestScore === 777 ? s : null; });
  assert.equal(s.NumRotate, 6);
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("blockpuzzle.settings")));
  assert.equal(stored.best_score, 777);
  assert.equal(stored.stat_games, 12);

  // Back the other way: the page's progress, one best higher, into a runner of lower progress.
  const fromPage = await page.evaluate(() => window.blockPuzzle.progress());
  const r2 = runner(["--no-render", "--seed", "6"]);
  await r2.ask({ op: "frames", n: 2 });
  await r2.ask({ op: "set", key: "Tutorial", value: 1 });
  await r2.ask({ op: "set", key: "best_score", value: 100 });
  assert.equal((await r2.ask({ op: "progress", import: fromPage })).ok, true);
  assert.equal((await r2.ask({ op: "click", node: "btYes" })).ok, true);
  await r2.ask({ op: "frames", n: 5 });
  const after = await r2.ask({ op: "state" });
  assert.equal(after.BestScore, 777);
  assert.equal(after.NumRotate, 6);
  assert.deepEqual(page.errors, []);
  await Promise.all([r.close(), r2.close()]);
  await context.close();
});

// The page's own dialog takes a chosen file or a pasted code; Escape dismisses it without
// reaching the game (the statistics stay open).
async function openImport(context) {
  await context.addInitScript(pastTutorial, "blockpuzzle.settings");
  const { page } = await open(context, env.srv.url + "?seed=8");
  const touch = await Touch.of(page);
  for (const b of ["btPlay", "btPause", "btMenu", "btStats", "btImportProgress"]) {
    await tapButton(page, touch, b);
    await frames(page, 40);
  }
  await page.waitForSelector("dialog#import[open]");
  const code = await page.evaluate(() => window.blockPuzzle.progress());
  return { page, touch, code };
}

function withBest(code, best) {
  // The store may hold a best already (a second key of that name would read last).
  const edited = /"best_score":\d+/.test(code) ? code.replace(/"best_score":\d+/, `"best_score":${best}`)
    : code.replace('"Tutorial":1', `"Tutorial":1,"best_score":${best}`);
  const pasted = edited.replace(/^(BPP1\.\d+\.)\w+/, "$1");
  assert.ok(pasted.includes(`"best_score":${best}`), `no place for the best in ${code.slice(0, 300)}`);
  // Re-sign the edited code as an export would have: FNV-1a over all but the check.
  const [tag, version, , ...rest] = pasted.split(".");
  const body = rest.join(".");
  let h = 2166136261;
  for (const b of Buffer.from(`${tag}.${version}.${body}`)) h = Math.imul(h ^ b, 16777619) >>> 0;
  return `${tag}.${version}.${h.toString(16).padStart(8, "0")}.${body}`;
}

for (const way of ["a pasted code", "a chosen file"]) {
  test(`IMPORT on the statistics takes ${way}`, async () => {
    const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
    const { page, touch, code } = await openImport(context);
    const signed = withBest(code, 4321);
    if (way === "a pasted code") {
      await page.fill("#import textarea", signed);
      await page.click("#import button:last-child");
    } else {
      await page.setInputFiles("#import input[type=file]",
        { name: "blockpuzzle-progress.txt", mimeType: "text/plain", buffer: Buffer.from(signed + "\n") });
    }
    const s = await until(page, () => { const s = window.blockPuzzle.state(); return s.visible.includes("popupConfirm") ? s : null; },
      undefined, 20000);
    assert.match(s.texts["popupConfirm/txContent"] || "", /Best 0 to 4321/);
    assert.equal(await page.$("dialog#import"), null);
    await tapButton(page, touch, "btYes");
    await until(page, () => window.blockPuzzle.state().BestScore === 4321, undefined, 20000);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

test("Escape dismisses the import dialog and leaves the game where it was", async () => {
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  const { page } = await openImport(context);
  await page.keyboard.press("Escape");
  await page.waitForSelector("dialog#import", { state: "detached" });
  await frames(page, 30);
  const s = await page.evaluate(() => window.blockPuzzle.state());
  assert.ok(s.visible.includes("popupStats"), `the statistics stay open: ${s.visible}`);
  assert.ok(!s.visible.includes("popupConfirm"), "nothing is offered");
  assert.equal(s.BestScore, 0);
  assert.deepEqual(page.errors, []);
  await context.close();
});

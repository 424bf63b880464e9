// Game records across builds: a record made in the page plays out in the native runner, and
// one made by the native runner plays out in the page; a damaged one is refused in both.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const { PHONES, sharedBrowser, open, until, frames, Touch, placements, drop, settled, LIFT, RUNNER, runner } = require("./lib.js");

const KEY = "blockpuzzle.settings";
const env = sharedBrowser();
const today = () => {
  const d = new Date(), two = (n) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
};

function pastTutorial([key, day]) {
  if (localStorage.getItem(key) === null) localStorage.setItem(key, JSON.stringify({ Tutorial: 1, LastDayClaimedGift: day }));
}

function verifyNatively(text) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "bp-record-")), "record.txt");
  fs.writeFileSync(file, text);
  const r = spawnSync(RUNNER, ["--verify-replay", file], { encoding: "utf8" });
  fs.rmSync(path.dirname(file), { recursive: true, force: true });
  return { status: r.status, answer: JSON.parse(r.stdout.trim()) };
}

test("a record made in the page plays out natively, and a native one plays out in the page", async () => {
  assert.ok(fs.existsSync(RUNNER), "the native runner is not built: " + RUNNER);
  const context = await env.browser.newContext({ ...PHONES["Pixel 7"] });
  await context.addInitScript(pastTutorial, [KEY, today()]);
  const { page } = await open(context, env.srv.url + "?seed=424242");
  const touch = await Touch.of(page);
  let s = await settled(page);
  for (let n = 0; n < 5; n++) {
    const [p] = placements(s);
    if (!p) break;
    await drop(page, touch, p);
    await frames(page, 90);
    s = await settled(page);
  }
  const webRecord = await page.evaluate(() => window.blockPuzzle.replay());
  assert.equal(typeof webRecord, "string");
  const native = verifyNatively(webRecord);
  assert.equal(native.status, 0, JSON.stringify(native.answer));
  assert.equal(native.answer.ok, true);
  assert.equal(native.answer.score, s.Score);
  assert.equal(native.answer.drops, 5);
  const damaged = verifyNatively(webRecord.slice(0, -3));
  assert.equal(damaged.status, 1);
  assert.match(damaged.answer.error, /^(truncated|tampered|malformed)/);

  // A game played by the native runner, checked by the page.
  const r = runner(["--no-render", "--seed", "31"]);
  await r.ask({ op: "set", key: "Tutorial", value: 1 });
  await r.ask({ op: "set", key: "LastDayClaimedGift", value: today() });
  await r.ask({ op: "lifecycle", event: "reload" });
  await r.ask({ op: "wait", seconds: 6.5 });
  let ns = await r.ask({ op: "state" });
  let drops = 0;
  for (; drops < 6; drops++) {
    const [p] = placements(ns);
    if (!p) break;
    const [ax, ay] = (await r.ask({ op: "cell", index: p.anchor })).pos;
    const [fx, fy] = [ax - p.offset[0], ay - p.offset[1] - LIFT];
    await r.ask({ op: "pointer", action: "down", x: p.piece.pos[0], y: p.piece.pos[1] });
    await r.ask({ op: "frames", n: 2 });
    await r.ask({ op: "pointer", action: "move", x: fx, y: fy });
    await r.ask({ op: "frames", n: 30 });
    await r.ask({ op: "pointer", action: "up", x: fx, y: fy });
    await r.ask({ op: "frames", n: 120 });
    ns = await r.ask({ op: "state" });
  }
  const nativeRecord = (await r.ask({ op: "replay" })).replay;
  await r.close();
  assert.ok(drops >= 3, "the runner's game took too few drops");
  const inPage = await page.evaluate((t) => window.blockPuzzle.verifyReplay(t), nativeRecord);
  assert.equal(inPage.ok, true, JSON.stringify(inPage));
  assert.equal(inPage.score, ns.Score);
  assert.equal(inPage.drops, drops);
  const fields = nativeRecord.split(".");
  fields[3] = String(Number(fields[3]) + 1);  // the score
  const forged = fields.join(".");
  const refused = await page.evaluate((t) => window.blockPuzzle.verifyReplay(t), forged);
  assert.equal(refused.ok, false);
  assert.match(refused.error, /^tampered/);
  assert.deepEqual(page.errors, []);
  await context.close();
});

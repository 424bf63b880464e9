// Playable by everyone: a whole game's drops by the keyboard alone, told by the page's live
// region; the page's title, language and an off-screen live region; reduced motion following
// the browser's prefers-reduced-motion until the player sets it.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { sharedBrowser, open, until, report } = require("./lib");

const env = sharedBrowser();

// A player past the tutorial and today's daily gift, so a game starts by itself after 5 s.
function pastTheTutorial() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, "0");
  const today = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  if (localStorage.getItem("blockpuzzle.settings") === null)
    localStorage.setItem("blockpuzzle.settings", JSON.stringify({ Tutorial: 1, is_validated_best_score: 1, LastDayClaimedGift: today }));
}

// Everything the live region was given, in order (it keeps only the last few itself).
function recordSaid() {
  window.__said = [];
  new MutationObserver((changes) => {
    for (const c of changes) for (const n of c.addedNodes) window.__said.push(n.textContent);
  }).observe(document.getElementById("live") || document.documentElement, { childList: true, subtree: true });
}
const saidCount = (page) => page.evaluate(() => window.__said.length);

// A key pressed, then until the live region says something new (or a short while passes).
async function press(page, key, wantNew = true) {
  const n = await saidCount(page);
  await page.keyboard.press(key);
  if (!wantNew) return page.waitForTimeout(120);
  await until(page, (k) => window.__said.length > k || null, n, 3000).catch(() => {});
}
const last = (page) => page.evaluate(() => window.__said[window.__said.length - 1] || "");

test("the page has a title and a language, and its live region sits off-screen", async () => {
  const context = await env.browser.newContext({ viewport: { width: 450, height: 800 } });
  const { page } = await open(context, env.srv.url);
  const facts = await page.evaluate(() => {
    const live = document.getElementById("live");
    const r = live.getBoundingClientRect();
    return { title: document.title, lang: document.documentElement.lang, live: live.getAttribute("aria-live"),
      position: getComputedStyle(live).position, right: r.right, width: r.width };
  });
  assert.ok(facts.title.length > 0, "no title");
  assert.equal(facts.lang, "en");
  assert.equal(facts.live, "polite");
  assert.equal(facts.position, "fixed", "the live region takes part in the layout");
  assert.ok(facts.right <= 0 && facts.width <= 1, `the live region is on screen: ${JSON.stringify(facts)}`);
  await context.close();
});

test("ten drops by the keyboard alone, each told by the live region", async () => {
  const context = await env.browser.newContext({ viewport: { width: 450, height: 800 } });
  await context.addInitScript(pastTheTutorial);
  const { page } = await open(context, env.srv.url + "?seed=5");
  await page.evaluate(recordSaid);
  await until(page, () => {
    const s = window.blockPuzzle.state();
    return s && s.IsPlaying && s.slots.filter((x) => x).length === 3;
  }, undefined, 15000);
  await page.waitForTimeout(700);  // the header and footer slide in
  let drops = 0;
  for (let attempt = 0; attempt < 16 && drops < 10; attempt++) {
    const s = await page.evaluate(() => window.blockPuzzle.state());
    if (!s.IsPlaying) break;
    const slot = s.slots.findIndex((x) => x && x.CanUse);
    if (slot < 0) break;
    // Keys choose nothing while the board is locked (a drop settling, a wave running), as a
    // touch picks nothing then: wait for the board to take input again.
    await until(page, () => {
      const t = window.blockPuzzle.state();
      return (t.IsPlaying && !t.IsLock && t.timeScale > 0) || null;
    }, undefined, 5000);
    await press(page, String(slot + 1));
    const said = await last(page);
    if (!new RegExp(`^Piece ${slot + 1}, `).test(said)) {
      const t = await page.evaluate(() => window.blockPuzzle.state());
      assert.fail(`piece ${slot + 1} chosen, the live region said "${said}"; visible ${t.visible}, lock ${t.IsLock}`);
    }
    // From the top-left, row by row, until it is said to land.
    for (let i = 0; i < 8; i++) await press(page, "ArrowUp", false), await press(page, "ArrowLeft", false);
    await press(page, "ArrowLeft");
    let found = / lands at /.test(await last(page));
    for (let row = 0; row < 8 && !found; row++)
      for (let col = 0; col < 8 && !found; col++) {
        if (col === 0 && row === 0) continue;
        await press(page, col === 0 ? "ArrowDown" : row % 2 === 0 ? "ArrowRight" : "ArrowLeft");
        found = / lands at /.test(await last(page));
      }
    assert.ok(found, `no place found for piece ${slot + 1}`);
    const placed = s.CountBlock, before = await saidCount(page);
    await page.keyboard.press("Enter");
    await until(page, (n) => window.blockPuzzle.state().CountBlock > n || null, placed, 3000);
    // The score after the settle, said before the next piece is chosen.
    await until(page, (k) => window.__said.slice(k).some((t) => /Score \d+$/.test(t)) || null, before, 3000);
    drops++;
  }
  assert.equal(drops, 10);
  const end = await page.evaluate(() => window.blockPuzzle.state());
  assert.ok(end.Score > 0);
  assert.deepEqual(page.errors, []);
  report(`keyboard: 10 drops, score ${end.Score}; last said "${await last(page)}"`);
  await context.close();
});

test("reduced motion follows prefers-reduced-motion until the player sets it", async () => {
  for (const reducedMotion of ["reduce", "no-preference"]) {
    const context = await env.browser.newContext({ viewport: { width: 450, height: 800 }, reducedMotion });
    await context.addInitScript(pastTheTutorial);
    const { page } = await open(context, env.srv.url);
    await until(page, () => window.blockPuzzle.state()?.IsPlaying || null, undefined, 15000);
    // Home, then Settings, by keys: Escape pauses; the first arrow rings CONTINUE, two more
    // go down to HOME, and Enter presses it.
    const shown = async () => (await page.evaluate(() => window.blockPuzzle.state())).texts["btReducedMotion/Text"];
    await page.waitForTimeout(700);
    await page.keyboard.press("Escape");
    await until(page, () => window.blockPuzzle.state().visible.includes("popupPause") || null);
    for (const k of ["ArrowDown", "ArrowDown", "ArrowDown", "Enter"]) await page.keyboard.press(k), await page.waitForTimeout(150);
    await until(page, () => window.blockPuzzle.state().visible.includes("LHome") || null, undefined, 5000);
    await page.waitForTimeout(5300);  // the home screen's guard
    // The ring starts on PLAY; Settings is the round button below it, to the left.
    for (const k of ["ArrowDown", "ArrowDown", "ArrowLeft", "Enter"]) await page.keyboard.press(k), await page.waitForTimeout(150);
    await until(page, () => window.blockPuzzle.state().visible.includes("popupSetting") || null, undefined, 5000);
    assert.equal(await shown(), reducedMotion === "reduce" ? "ON" : "OFF");
    await context.close();
  }
});

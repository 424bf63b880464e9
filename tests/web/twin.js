// A first session played on two pages side by side. The lead page answers the game's test
// hooks and works out every move; the quiet page gets the same touches and keys at the same
// moments and is asked nothing through the hooks, so what its wasm runs is what a player's
// session runs. Both pages need the same seed, store and viewport.
"use strict";
const KEY = "blockpuzzle.settings";
const { until, frames, Touch, placements, settled, seedEndgame, pastTutorial, LIFT } = require("./lib.js");

class Twin {
  constructor(lead, quiet, touches) {
    this.lead = lead;
    this.quiet = quiet;
    this.touches = touches;
  }
  static async of(lead, quiet) {
    return new Twin(lead, quiet, [await Touch.of(lead), await Touch.of(quiet)]);
  }
  both(fn) { return Promise.all([fn(this.lead, this.touches[0]), fn(this.quiet, this.touches[1])]); }
  wait(ms) { return new Promise((r) => setTimeout(r, ms)); }
  client(world) { return this.lead.evaluate(([x, y]) => window.blockPuzzle.worldToClient(x, y), world); }
  shows(name) { return until(this.lead, (n) => window.blockPuzzle.state().visible.includes(n) || null, name, 20000); }
  async keys(...ks) {
    for (const k of ks) {
      await this.both((page) => page.keyboard.press(k));
      await this.wait(200);
    }
  }
  async touch(from, path, holdMs) {
    await this.both((page, t) => t.start([from]));
    await this.wait(60);
    for (const p of path) {
      await this.both((page, t) => t.move([p]));
      await this.wait(25);
    }
    await this.wait(holdMs);
    await this.both((page, t) => t.end());
    await this.wait(60);
  }
  async tap(name) {
    const at = await until(this.lead, (n) => (window.blockPuzzle.state().buttons || {})[n], name, 20000);
    await this.touch(await this.client(at), [], 60);
  }
  // The best placement's piece dragged so its first cell lands on the cell it names.
  async drop(p) {
    const [ax, ay] = await this.lead.evaluate((i) => window.blockPuzzle.cell(i), p.anchor);
    const from = await this.client(p.piece.pos);
    const to = await this.client([ax - p.offset[0], ay - p.offset[1] - LIFT]);
    const path = [1, 2, 3, 4, 5, 6].map((i) => ({ x: from.x + (to.x - from.x) * i / 6, y: from.y + (to.y - from.y) * i / 6 }));
    await this.touch(from, path, 450);
  }
  async drops(n) {
    for (let i = 0; i < n; i++) {
      const [p] = placements(await settled(this.lead));
      if (!p) return;
      await this.drop(p);
      await frames(this.lead, 60);
    }
  }
  // The page hidden and shown again, as when the player switches apps: the game saves.
  async hideAndShow() {
    await this.both((page) => page.evaluate(() => window.dispatchEvent(new Event("pagehide"))));
    await this.wait(300);
    await this.both((page) => page.evaluate(() => document.dispatchEvent(new Event("visibilitychange"))));
    await this.wait(200);
  }
  // Throws unless the quiet page plays the same game, read from what each page stored (the
  // quiet page's hooks stay untouched). A new game's deal may differ between the two: the
  // popups' sparks between games draw from the same random numbers, once per frame drawn.
  async alike(what) {
    const of = (page) => page.evaluate((key) => {
      const store = JSON.parse(localStorage.getItem(key) || "{}");
      const game = store.keyMap ? JSON.parse(store.keyMap) : {};
      return { best: store.best_score, score: game.score, cells: game.dataMap };
    }, KEY);
    const [a, b] = [await of(this.lead), await of(this.quiet)];
    if (JSON.stringify(a) !== JSON.stringify(b))
      throw new Error(`${what}: the quiet page plays another game: lead ${JSON.stringify(a)}, quiet ${JSON.stringify(b)}`);
  }
}

// First sessions: [name, store seeding (an init script) or null, play(twin)].
const FIRST_SESSIONS = [
  ["a fresh store through the tutorial", null, async (t) => {
    await t.wait(5500);  // the home screen's guard
    await t.keys("ArrowDown", "Enter");
    await t.wait(6000);  // the hand shows the move, again and again
    await t.hideAndShow();
    await t.drops(3);
    await t.hideAndShow();
    await t.alike("the tutorial");
  }],
  ["a game to its end and the next begun", seedEndgame, async (t) => {
    await t.drops(2);
    await t.shows("popupHighscore");
    await t.wait(2000);
    await t.tap("btOk");
    await t.shows("popupGameOver");
    await t.wait(2000);
    await t.hideAndShow();
    await t.alike("the first game");
    await t.tap("btReplay");
    await t.drops(2);
    await t.hideAndShow();
  }],
  ["a game paused and left for home", pastTutorial, async (t) => {
    await t.drops(4);
    await t.hideAndShow();
    await t.keys("Escape");
    await t.shows("popupPause");
    await t.keys("Escape");
    await t.wait(500);
    await t.drops(1);
    await t.keys("Escape");
    await t.shows("popupPause");
    await t.keys("ArrowDown", "ArrowDown", "ArrowDown", "Enter");
    await t.shows("LHome");
    await t.wait(5500);
    await t.hideAndShow();
    await t.alike("the game left");
  }],
];

module.exports = { Twin, FIRST_SESSIONS };

#!/usr/bin/env python3
"""Seeded soak: plays N games to their end through the headless runner (by default the
sanitizer build's, build-asan) and checks the board rules at every drop:

  - a piece lands only on free cells, and the board then holds its cells less the cleared lines;
  - no row or column is left full once the clear is over;
  - the score grows by the piece's cells, one per cleared cell and the bonus for 2+ lines;
  - a set is dealt when all three slots are empty;
  - a game ends only when no waiting piece fits anywhere;
  - the runner never dies (a sanitizer report ends it) and logs no error.

Usage: scripts/soak.py [--games N] [--seed S] [--jobs J] [--runner PATH]
Ends with "N passed, N failed" (games).
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import shutil
import threading
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PITCH = 0.82
LIFT = 2.0  # a held piece floats this far above the finger


class Runner:
    def __init__(self, path, seed, profile):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        env.setdefault("LSAN_OPTIONS", "suppressions=" + os.path.join(ROOT, "tests/sanitizer/lsan.supp"))
        self.p = subprocess.Popen([path, "--no-render", "--seed", str(seed), "--profile", profile, "--script", "-"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                  bufsize=1, env=env)
        self.err = []
        threading.Thread(target=lambda: self.err.extend(self.p.stderr), daemon=True).start()

    def ask(self, request):
        self.p.stdin.write(json.dumps(request) + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise RuntimeError("the runner died: " + "".join(self.err[-30:]))
        return json.loads(line)

    def close(self):
        try:
            self.ask({"op": "lifecycle", "event": "quit"})
        except (RuntimeError, OSError):
            pass
        try:
            self.p.stdin.close()
        except OSError:
            pass
        code = self.p.wait(timeout=120)
        return code


def shape(slot):
    """Grid offsets (column right, row down) of a waiting piece's cells, first cell at (0, 0)."""
    cells = slot["cells"]
    x0, y0 = cells[0]
    scale = 0.5
    return [(round((x - x0) / (PITCH * scale)), round((y0 - y) / (PITCH * scale))) for x, y in cells], scale


def fits(board, offsets, anchor):
    c0, r0 = anchor % 8, anchor // 8
    out = []
    for dc, dr in offsets:
        c, r = c0 + dc, r0 + dr
        if not (0 <= c < 8 and 0 <= r < 8) or board[c + r * 8] >= 0:
            return None
        out.append(c + r * 8)
    return out


def full_lines(board):
    rows = [r for r in range(8) if all(board[c + r * 8] >= 0 for c in range(8))]
    cols = [c for c in range(8) if all(board[c + r * 8] >= 0 for r in range(8))]
    return rows, cols


def play_game(runner, rng, centres, violations):
    """Plays one game to its end; returns the drops made."""
    drops = 0
    state = runner.ask({"op": "state"})
    for _ in range(400):
        if not state.get("IsPlaying"):
            break
        board = state["board"]
        options = []
        for u, slot in enumerate(state["slots"]):
            if not slot:
                continue
            offsets, scale = shape(slot)
            for anchor in range(64):
                cells = fits(board, offsets, anchor)
                if cells:
                    options.append((u, slot, offsets, scale, anchor, cells))
        if not options:
            violations.append("the game goes on with no waiting piece that fits: %s" % json.dumps(state["slots"]))
            break
        u, slot, offsets, scale, anchor, cells = rng.choice(options)
        # Where the finger goes so the first cell lands on the anchor at full size.
        ox = (slot["cells"][0][0] - slot["pos"][0]) / scale
        oy = (slot["cells"][0][1] - slot["pos"][1]) / scale
        fx, fy = centres[anchor][0] - ox, centres[anchor][1] - oy - LIFT
        runner.ask({"op": "pointer", "action": "down", "x": slot["pos"][0], "y": slot["pos"][1]})
        runner.ask({"op": "frames", "n": 2})
        runner.ask({"op": "pointer", "action": "move", "x": fx, "y": fy})
        runner.ask({"op": "frames", "n": 30})
        runner.ask({"op": "pointer", "action": "up", "x": fx, "y": fy})
        runner.ask({"op": "wait", "seconds": 1.0})
        after = runner.ask({"op": "state"})
        drops += 1
        check_drop(state, after, u, cells, violations)
        state = after
        if violations:
            break
    else:
        violations.append("a game of 400 drops did not end")
    if not state.get("IsPlaying") and not violations:
        for slot in state["slots"]:
            if slot:
                offsets, _ = shape(slot)
                if any(fits(state["board"], offsets, a) for a in range(64)):
                    violations.append("the game ended while a waiting piece still fits")
    return drops


def check_drop(before, after, slot, cells, violations):
    board = list(before["board"])
    if before["slots"][slot] is None or after["slots"][slot] is not None and \
            all(s is not None for s in before["slots"]) and sum(s is not None for s in after["slots"]) == 3 and \
            after["slots"][slot] == before["slots"][slot]:
        violations.append("the drop from slot %d was not taken" % slot)
        return
    for i in cells:
        if board[i] >= 0:
            violations.append("a piece landed on the occupied cell %d" % i)
        board[i] = before["slots"][slot]["color"]
    rows, cols = full_lines(board)
    cleared = set()
    for r in rows:
        cleared.update(c + r * 8 for c in range(8))
    for c in cols:
        cleared.update(c + r * 8 for r in range(8))
    for i in cleared:
        board[i] = -1
    if [c >= 0 for c in board] != [c >= 0 for c in after["board"]]:
        violations.append("the board after the drop is not the board the rules give")
    if any(full_lines(after["board"])):
        violations.append("a full line was left on the board")
    lines = len(rows) + len(cols)
    bonus = 5 * (lines - 1) if 2 <= lines <= 5 else 0
    gained = after["Score"] - before["Score"]
    if gained != len(cells) + len(cleared) + bonus:
        violations.append("the drop scored %d, the rules give %d" % (gained, len(cells) + len(cleared) + bonus))
    if after["Score"] < 0:
        violations.append("a negative score")
    left = [s for i, s in enumerate(before["slots"]) if s is not None and i != slot]
    if not left and sum(s is not None for s in after["slots"]) != 3 and after.get("IsPlaying"):
        violations.append("the last piece of a set went down and no new set was dealt")
    if after.get("IsLock"):
        violations.append("input is still locked a second after the drop")


def worker(path, games, seed, results):
    profile = tempfile.mkdtemp(prefix="bp-soak-")
    with open(os.path.join(profile, "settings.json"), "w") as f:
        json.dump({"Tutorial": 1, "is_validated_best_score": 1, "LastDayClaimedGift": "2999-01-01"}, f)
    rng = random.Random(seed)
    runner = None
    try:
        played = 0
        while played < games:
            # A fresh runner every 50 games: a leak report comes at each exit.
            runner = Runner(path, seed * 7919 + played, profile)
            runner.ask({"op": "set", "key": "LastDayClaimedGift", "value": "2999-01-01"})
            runner.ask({"op": "set", "key": "keyMap", "value": ""})
            runner.ask({"op": "lifecycle", "event": "reload"})
            runner.ask({"op": "wait", "seconds": 6.5})
            centres = [runner.ask({"op": "cell", "index": i})["pos"] for i in range(64)]
            for _ in range(min(50, games - played)):
                violations = []
                try:
                    drops = play_game(runner, rng, centres, violations)
                    log = runner.ask({"op": "log"})["lines"]
                except RuntimeError as e:
                    violations.append(str(e))
                    drops, log = 0, []
                violations += [l for l in log if l.startswith("ERROR")]
                results.append((seed, played, drops, violations))
                played += 1
                if violations:
                    break
                # Replay from the game-over popup's REPLAY, as a player does.
                runner.ask({"op": "wait", "seconds": 5})
                if not runner.ask({"op": "click", "node": "btReplay"}).get("ok"):
                    runner.ask({"op": "wait", "seconds": 3})
                    runner.ask({"op": "click", "node": "btOk"})
                    runner.ask({"op": "wait", "seconds": 1})
                    runner.ask({"op": "click", "node": "btReplay"})
                runner.ask({"op": "wait", "seconds": 1})
            code = runner.close()
            if code != 0:
                results.append((seed, played, 0, ["the runner exited with %d: %s" % (code, "".join(runner.err[-30:]))]))
                break
            if results and results[-1][3]:
                break
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--games", type=int, default=10000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--runner", default=os.path.join(ROOT, "build-asan/apps/headless/blockpuzzle-headless"))
    args = ap.parse_args()
    jobs = max(1, min(args.jobs, args.games))
    results = []
    start = time.monotonic()
    with ThreadPoolExecutor(jobs) as pool:
        futures = []
        for j in range(jobs):
            share = args.games // jobs + (1 if j < args.games % jobs else 0)
            futures.append(pool.submit(worker, args.runner, share, args.seed * 1000 + j, results))
        for f in futures:
            f.result()
    bad = [r for r in results if r[3]]
    for seed, game, _, v in bad:
        print("game %d of seed %d: %s" % (game, seed, "; ".join(v)[:2000]))
    drops = sum(r[2] for r in results)
    print("soak: %d games, %d drops in %.0f s, %d with a violation" % (len(results), drops, time.monotonic() - start, len(bad)))
    print("%d passed, %d failed" % (len(results) - len(bad), len(bad)))
    return 1 if bad or len(results) < args.games else 0


if __name__ == "__main__":
    sys.exit(main())

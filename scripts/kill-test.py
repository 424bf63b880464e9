#!/usr/bin/env python3
"""Kills the headless runner with SIGKILL at random instants while it claims gifts, restores
the saved game, plays, pauses (saves) and goes home and back, then relaunches on the same
profile and checks what a player would lose:

  - the store holds one whole game: the one stored before, or one the run saved later;
  - the best score and the rotators never go back;
  - an import of the whole progress (a higher best, a marker) lands whole or not at all;
  - no relaunch logs an error.

Usage: scripts/kill-test.py [--kills N] [--runner PATH] [--seed S] [--jobs J]
Prints one line per failure and a closing line "N passed, N failed".
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def record_of(state):
    """The saved-game record a save made from this state would hold, as parsed JSON."""
    board = state.get("board") or []
    cells = [i for i, c in enumerate(board) if c >= 0]
    pieces = []
    for u, slot in enumerate(state.get("slots") or []):
        if slot:
            pieces.append({"indexSpawn": u, "idPrefab": slot["id"], "idColor": slot["color"]})
    return {"score": state.get("Score", 0), "dataMap": cells, "dataColor": [board[i] for i in cells],
            "infoBlockSaves": pieces}


def read_store(profile):
    path = os.path.join(profile, "settings.json")
    try:
        with open(path, "rb") as f:
            return json.loads(f.read().decode("utf-8"))
    except FileNotFoundError:
        return {}


def parse_record(text):
    if not text:
        return None
    try:
        return json.loads(text)
    except ValueError:
        return "torn"


def day(n):
    return time.strftime("%Y-%m-%d", time.gmtime(1800000000 + 86400 * n))


def script_for(iteration, rng):
    """One run: a new local date (the gift is due), claim it, the restore, a few drops with a
    state after each, pauses, the in-game Home and back, and a last pause."""
    lines = [{"op": "clock", "now": day(iteration) + "T09:00:00Z", "utcOffsetMinutes": 0},
             {"op": "wait", "seconds": 5.2},
             {"op": "click", "node": "btClaimX1"},
             {"op": "wait", "seconds": 1.5},
             {"op": "state"}]
    for _ in range(rng.randint(1, 4)):
        lines += [{"op": "drop"}, {"op": "wait", "seconds": 1.2}, {"op": "state"},
                  {"op": "lifecycle", "event": "pause"}, {"op": "lifecycle", "event": "resume"}]
    lines += [{"op": "click", "node": "btHomeInGame"}, {"op": "wait", "seconds": 5.3},
              {"op": "click", "node": "btPlay"}, {"op": "wait", "seconds": 1.5}, {"op": "state"},
              {"op": "lifecycle", "event": "pause"}, {"op": "state"},
              {"op": "import"}, {"op": "click", "node": "btYes"}, {"op": "frames", "n": 3}]
    return lines


def fnv1a(text):
    h = 2166136261
    for b in text.encode("utf-8"):
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return "%08x" % h


def raised(text, iteration):
    """The exported progress with a higher best and a marker, its check made anew."""
    tag, version, _check, body = text.split(".", 3)
    values = json.loads(body)
    values["best_score"] = values.get("best_score", 0) + 1000
    values["kill_test_import"] = iteration
    body = json.dumps(values, separators=(",", ":"), sort_keys=True)
    head = "%s.%s." % (tag, version)
    return head + fnv1a(head + body) + "." + body, values


class Run:
    """One runner process on a profile, fed one line at a time."""

    def __init__(self, runner, profile, seed):
        self.p = subprocess.Popen([runner, "--no-render", "--seed", str(seed), "--profile", profile, "--script", "-"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                  bufsize=1)
        self.stderr = []
        threading.Thread(target=lambda: self.stderr.extend(self.p.stderr), daemon=True).start()

    def ask(self, request):
        self.p.stdin.write(json.dumps(request) + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise EOFError
        return json.loads(line)

    def close(self):
        try:
            self.p.stdin.close()
        except OSError:
            pass
        self.p.wait(timeout=60)


def drop(run, rng, state):
    """A drag from a waiting piece to a random board cell (it lands only where it fits)."""
    slots = [s for s in (state.get("slots") or []) if s]
    if not slots:
        return
    slot = rng.choice(slots)
    cell = run.ask({"op": "cell", "index": rng.randrange(64)})
    if not cell.get("ok"):
        return
    x, y = cell["pos"][0], cell["pos"][1] - 2.0
    run.ask({"op": "drag", "from": slot["pos"], "to": [x, y], "frames": 20})


def one_kill(runner, profile, iteration, seed):
    """Returns a list of failures (empty when this kill lost nothing)."""
    rng = random.Random(seed * 100003 + iteration)
    before = read_store(profile)
    valid = []  # records the store may hold after the kill
    if parse_record(before.get("keyMap", "")):
        valid.append(parse_record(before["keyMap"]))
    run = Run(runner, profile, seed + iteration)
    deadline = time.monotonic() + rng.uniform(0.0, 0.12)
    killer = threading.Timer(max(0.0, deadline - time.monotonic()), lambda: run.p.send_signal(signal.SIGKILL))
    killer.start()
    state = None
    imported = None  # the values an import in this run would store
    ended = False  # a game over in this run may rightly clear the record
    try:
        for request in script_for(iteration, rng):
            if request["op"] == "drop":
                if state:
                    drop(run, rng, state)
                continue
            if request["op"] == "import":
                text, values = raised(run.ask({"op": "progress"})["progress"], iteration)
                if parse_record(values.get("keyMap", "")):
                    valid.append(parse_record(values["keyMap"]))
                imported = values
                run.ask({"op": "progress", "import": text})
                continue
            answer = run.ask(request)
            if request["op"] == "state" and "board" in answer:
                state = answer
                if not answer.get("IsPlaying"):
                    ended = True
                if answer.get("isSavegame") and not answer.get("isTutorial"):
                    valid.append(record_of(answer))
                if answer.get("keyMap"):
                    valid.append(parse_record(answer["keyMap"]))
        run.ask({"op": "lifecycle", "event": "quit"})
    except (EOFError, BrokenPipeError, ValueError, OSError):
        pass
    killer.cancel()
    landed = run.p.poll() is None or run.p.returncode == -signal.SIGKILL
    try:
        run.p.kill()
    except OSError:
        pass
    run.p.wait()
    landed = landed and run.p.returncode == -signal.SIGKILL

    failures = []
    after = read_store(profile)
    rec = parse_record(after.get("keyMap", ""))
    if rec == "torn":
        failures.append("a torn record: %r" % after.get("keyMap"))
    elif rec is None:
        if valid and not ended:
            failures.append("the game was lost (stored before: %s)" % bool(before.get("keyMap")))
    elif rec not in valid:
        failures.append("a record that no save made: %s" % json.dumps(rec))
    # The marker names the run whose import landed; one left by an earlier run says nothing
    # about this run's import.
    mark = after.get("kill_test_import")
    if imported and mark == iteration:
        for key in ("best_score", "num_rotate", "keyMap"):
            if after.get(key) != imported.get(key):
                failures.append("a half import: %s is %r, the import held %r" % (key, after.get(key), imported.get(key)))
    elif mark is not None and mark != before.get("kill_test_import"):
        failures.append("an import that no run made")
    for key in ("best_score", "num_rotate"):
        if after.get(key, 0) < before.get(key, 0):
            failures.append("%s went back from %s to %s" % (key, before.get(key), after.get(key)))

    # The relaunch: it must read the store cleanly and bring the game back.
    check = Run(runner, profile, seed)
    try:
        check.ask({"op": "set", "key": "LastDayClaimedGift", "value": day(iteration + 100000)})
        check.ask({"op": "clock", "now": day(iteration + 100000) + "T09:00:00Z", "utcOffsetMinutes": 0})
        check.ask({"op": "wait", "seconds": 6})
        log = check.ask({"op": "log"}).get("lines", [])
        st = check.ask({"op": "state"})
        check.ask({"op": "lifecycle", "event": "pause"})
        check.ask({"op": "lifecycle", "event": "quit"})
    except (EOFError, BrokenPipeError, ValueError, OSError):
        log, st = ["ERROR: the relaunch did not answer"], {}
    check.close()
    errors = [l for l in log if l.startswith("ERROR")] + [l.strip() for l in check.stderr if "ERROR" in l]
    if errors:
        failures.append("the relaunch logged: %s" % errors[0])
    if rec not in (None, "torn") and st.get("Score") != rec.get("score"):
        failures.append("the relaunch restored score %s, the store held %s" % (st.get("Score"), rec.get("score")))
    # The relaunch's own date must not hold back the next iteration's gift.
    store = read_store(profile)
    store["LastDayClaimedGift"] = day(iteration)
    tmp = os.path.join(profile, "settings.json.edit")
    with open(tmp, "w") as f:
        json.dump(store, f)
    os.replace(tmp, os.path.join(profile, "settings.json"))
    return failures, landed, bool(valid), after.get("kill_test_import") == iteration


def worker(runner, kills, seed, results):
    profile = tempfile.mkdtemp(prefix="bp-kill-")
    with open(os.path.join(profile, "settings.json"), "w") as f:
        json.dump({"Tutorial": 1, "is_validated_best_score": 1}, f)
    try:
        for i in range(kills):
            results.append((seed, i) + one_kill(runner, profile, i, seed))
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--runner", default=os.path.join(ROOT, "build/apps/headless/blockpuzzle-headless"))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    jobs = max(1, min(args.jobs, args.kills))
    results = []
    start = time.monotonic()
    with ThreadPoolExecutor(jobs) as pool:
        for j in range(jobs):
            share = args.kills // jobs + (1 if j < args.kills % jobs else 0)
            pool.submit(worker, args.runner, share, args.seed * 1000 + j, results)
    failed = [(s, i, f) for s, i, f, _, _, _ in results if f]
    imports = sum(1 for r in results if r[5])
    landed = sum(1 for r in results if r[3])
    stored = sum(1 for r in results if r[3] and r[4])
    for s, i, f in failed:
        for line in f:
            print("kill %d of profile %d: %s" % (i, s, line))
    lost = sum(1 for _, _, f in failed if any("lost" in x for x in f))
    torn = sum(1 for _, _, f in failed if any("torn" in x or "no save made" in x for x in f))
    print("kill test: %d runs, %d killed mid-run (%d with a game at stake, %d after an import landed) in %.0f s: "
          "%d lost games, %d torn records" % (len(results), landed, stored, imports, time.monotonic() - start, lost, torn))
    print("%d passed, %d failed" % (len(results) - len(failed), len(failed)))
    return 1 if failed or len(results) != args.kills else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Screenshots of every screen and popup through the headless runner, and a pixel compare.

  scripts/screens-gallery.py capture OUTDIR [--runner PATH] [--content DIR] [--assets DIR] [--only NAME]
  scripts/screens-gallery.py compare BEFORE AFTER

capture writes OUTDIR/<screen>-<W>x<H>.png at 1080x2400 and 768x1024; each scene runs on a
fresh profile with a fixed seed and a fixed wall clock, so two captures of one build match.
compare reports, per image, identical or the count of differing pixels; exit 1 on any
difference or missing image.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZES = [(1080, 2400), (768, 1024)]
DAY = "2027-01-05"
CLOCK = {"op": "clock", "now": DAY + "T09:00:00Z", "utcOffsetMinutes": 0}
DONE = {"Tutorial": 1, "LastDayClaimedGift": DAY}


def shot(name):
    return {"op": "screenshot", "name": name}


def click(node, seconds=0.8):
    return [{"op": "click", "node": node}, {"op": "wait", "seconds": seconds}]


def wait(seconds):
    return {"op": "wait", "seconds": seconds}


def endgame_profile():
    # A checkerboard with two singles and a domino waiting: both singles land, nothing fits.
    cells = [i for i in range(64) if ((i % 8) + i // 8) % 2 == 0]
    key_map = {"score": 50, "dataMap": cells, "dataColor": [i % 7 for i in range(len(cells))],
               "infoBlockSaves": [{"indexSpawn": k, "idPrefab": 0 if k < 2 else 1, "idColor": k} for k in range(3)]}
    return dict(DONE, is_validated_best_score=1, best_score=10, keyMap=json.dumps(key_map))


def drop(slot, cell):
    # A real drag: press on the slot, hold, move over the cell (the piece floats 2 units up).
    return [{"op": "drop", "slot": slot, "cell": cell}]


# name -> (stored settings, ops); a "screenshot" op's name becomes the file name.
SCENES = {
    "home": (DONE, [CLOCK, wait(1.0), shot("home"), *click("btPlay", 1.5), *click("btHomeInGame", 1.5),
                    shot("home-again"), wait(5.5),  # the home screen's hold: only Play answers during it
                    *click("btSetting"), shot("settings"), {"op": "back"}, wait(0.8),
                    *click("btRotate"), shot("shop"), {"op": "back"}, wait(0.8),
                    *click("btRate"), shot("rate"), *click("btNotNow"),  # the back key leaves the prompt alone
                    *click("btStats"), shot("stats"), {"op": "back"}, wait(0.8),
                    {"op": "back"}, wait(0.8), shot("confirm-exit")]),
    "play": (DONE, [CLOCK, wait(0.5), *click("btPlay", 1.5), shot("board"),
                    *click("btPause"), shot("pause"),
                    *click("btReplay"), shot("confirm-restart"), {"op": "back"}, wait(0.8),
                    *click("btRotate"), shot("shop-pause")]),
    "video": (DONE, [CLOCK, {"op": "ads", "mode": "fill", "loadSeconds": 0, "next": "hang"}, wait(0.5),
                     *click("btPlay", 1.5), *click("btPause"), *click("btRotate"), *click("btWatchAds", 1.0),
                     shot("house-video")]),
    "gift": ({"Tutorial": 1, "LastDayClaimedGift": "2027-01-04"}, [CLOCK, wait(6.0), shot("daily-gift")]),
    "tutorial": ({}, [CLOCK, wait(6.0), shot("tutorial-1")]),
    "endgame": (endgame_profile(), [CLOCK, wait(0.5), *click("btPlay", 1.5), shot("restored"),
                                    *drop(0, 1), *drop(1, 3), wait(3.0), shot("highscore"),
                                    wait(4.0), *click("btOk", 2.5), shot("gameover"),
                                    *click("btHome", 1.5), *click("btStats"), shot("stats-after"),
                                    *click("btWatchBest", 1.5), shot("replay-viewer")]),
}


class Runner:
    def __init__(self, exe, profile, size, content, assets):
        args = [exe, "--seed", "7", "--profile", profile, "--screen", "%dx%d" % size]
        if content:
            args += ["--content", content]
        if assets:
            args += ["--assets", assets]
        self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)

    def ask(self, op):
        self.p.stdin.write(json.dumps(op) + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise RuntimeError("runner ended at %s" % op)
        return json.loads(line)

    def close(self):
        try:
            self.p.stdin.close()
        except BrokenPipeError:
            pass
        self.p.wait(timeout=60)


def do_drop(r, slot, cell):
    s = r.ask({"op": "state"})["slots"][slot]
    to = r.ask({"op": "cell", "index": cell})["pos"]
    r.ask({"op": "pointer", "action": "down", "x": s["pos"][0], "y": s["pos"][1]})
    r.ask({"op": "frames", "n": 3})
    r.ask({"op": "pointer", "action": "move", "x": to[0], "y": to[1] - 2})
    r.ask({"op": "frames", "n": 30})
    r.ask({"op": "pointer", "action": "up", "x": to[0], "y": to[1] - 2})
    r.ask({"op": "wait", "seconds": 1.0})


def capture(args):
    os.makedirs(args.outdir, exist_ok=True)
    exe = args.runner or os.path.join(ROOT, "build/apps/headless/blockpuzzle-headless")
    failed = 0
    for name, (stored, ops) in SCENES.items():
        if args.only and name not in args.only:
            continue
        for size in SIZES:
            with tempfile.TemporaryDirectory() as profile:
                with open(os.path.join(profile, "settings.json"), "w") as f:
                    json.dump(stored, f)
                r = Runner(exe, profile, size, args.content, args.assets)
                for op in ops:
                    if op["op"] == "drop":
                        do_drop(r, op["slot"], op["cell"])
                        continue
                    if op["op"] == "screenshot":
                        path = os.path.join(args.outdir, "%s-%dx%d.png" % (op["name"], *size))
                        op = {"op": "screenshot", "path": os.path.abspath(path)}
                    answer = r.ask(op)
                    if not answer.get("ok"):
                        failed += 1
                        print("%s %dx%d: %s -> %s" % (name, *size, json.dumps(op), answer.get("error")))
                r.close()
    print("captured into %s, %d failed ops" % (args.outdir, failed))
    return 1 if failed else 0


def read_png(path):
    # RGBA or RGB, 8 bits, as the runner writes: enough of PNG for a pixel compare.
    data = open(path, "rb").read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            channels = {6: 4, 2: 3, 0: 1, 4: 2}[body[9]]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def compare(args):
    names = sorted(set(os.listdir(args.before)) | set(os.listdir(args.after)))
    differ = 0
    for n in names:
        if not n.endswith(".png"):
            continue
        a, b = os.path.join(args.before, n), os.path.join(args.after, n)
        if not (os.path.exists(a) and os.path.exists(b)):
            print("%-34s missing in %s" % (n, "after" if os.path.exists(a) else "before"))
            differ += 1
            continue
        if open(a, "rb").read() == open(b, "rb").read():
            print("%-34s identical" % n)
            continue
        wa, ha, ca, ra = read_png(a)
        wb, hb, cb, rb = read_png(b)
        if (wa, ha, ca) != (wb, hb, cb):
            print("%-34s size differs" % n)
            differ += 1
            continue
        count = 0
        for la, lb in zip(ra, rb):
            if la != lb:
                count += sum(1 for x in range(0, len(la), ca) if la[x:x + ca] != lb[x:x + ca])
        print("%-34s %s" % (n, "identical" if count == 0 else "%d pixels differ" % count))
        differ += count > 0
    print("%d of %d images differ" % (differ, sum(1 for n in names if n.endswith(".png"))))
    return 1 if differ else 0


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="cmd", required=True)
    c = sub.add_parser("capture")
    c.add_argument("outdir")
    c.add_argument("--runner")
    c.add_argument("--content")
    c.add_argument("--assets")
    c.add_argument("--only", nargs="*")
    m = sub.add_parser("compare")
    m.add_argument("before")
    m.add_argument("after")
    args = ap.parse_args()
    sys.exit(capture(args) if args.cmd == "capture" else compare(args))


if __name__ == "__main__":
    main()

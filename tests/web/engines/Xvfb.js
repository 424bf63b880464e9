// A private X server for the browsers that need a display to have WebGL here (Firefox and
// WebKitGTK draw through Mesa's software GL on it).
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

class Xvfb {
  static async start(size = "1600x1200x24") {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "bp-xvfb-"));
    const out = fs.openSync(path.join(dir, "display"), "w");
    const proc = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp"],
      { stdio: ["ignore", "ignore", "pipe", out] });
    let log = "";
    proc.stderr.on("data", (d) => { log += d; });
    const file = path.join(dir, "display");
    for (let i = 0; i < 200; i++) {
      const n = fs.readFileSync(file, "utf8").trim();
      if (n) return new Xvfb(proc, ":" + n, dir);
      if (proc.exitCode !== null) break;
      await new Promise((r) => setTimeout(r, 25));
    }
    proc.kill();
    throw new Error("Xvfb did not start: " + log);
  }
  constructor(proc, display, dir) { Object.assign(this, { proc, display, dir }); }
  env() {
    const env = { ...process.env, DISPLAY: this.display };
    delete env.WAYLAND_DISPLAY;
    return env;
  }
  stop() {
    this.proc.kill();
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

module.exports = { Xvfb };

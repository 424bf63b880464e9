// A private PulseAudio server with a null sink: this machine has no sound card, and Firefox's
// AudioContext never leaves "suspended" without an output device (Chromium fakes one itself).
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

class SilentAudio {
  static async start() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "bp-pulse-"));
    const socket = path.join(dir, "native");
    const proc = spawn("pulseaudio", ["-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
      "--load=module-null-sink", `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`],
    { env: { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, PULSE_RUNTIME_PATH: dir, DISPLAY: "" },
      stdio: ["ignore", "ignore", "pipe"] });
    let log = "";
    proc.stderr.on("data", (d) => { log += d; });
    for (let i = 0; i < 200; i++) {
      if (fs.existsSync(socket)) return new SilentAudio(proc, socket, dir);
      if (proc.exitCode !== null) break;
      await new Promise((r) => setTimeout(r, 25));
    }
    proc.kill();
    throw new Error("pulseaudio did not start: " + log.slice(-2000));
  }
  constructor(proc, socket, dir) { Object.assign(this, { proc, socket, dir }); }
  env() { return { PULSE_SERVER: "unix:" + this.socket }; }
  stop() {
    this.proc.kill();
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

module.exports = { SilentAudio };

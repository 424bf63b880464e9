// Firefox ESR driven through its own WebDriver BiDi endpoint (no driver program in between):
// one tab, real touch events (touch events switched on in the profile, as on a phone), keys,
// screenshots and a settable viewport.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const WebSocket = require("ws");

const PREFS = {
  "dom.w3c_touch_events.enabled": 1,  // as on a phone: the page takes touch events
  "browser.shell.checkDefaultBrowser": false,
  "browser.startup.homepage_override.mstone": "ignore",
  "datareporting.policy.dataSubmissionEnabled": false,
  "toolkit.telemetry.reportingpolicy.firstRun": false,
  "media.autoplay.default": 1,  // sound waits for the first input, as on a phone
};

class FirefoxBidi {
  static async launch(env) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "bp-firefox-"));
    fs.writeFileSync(path.join(profile, "user.js"),
      Object.entries(PREFS).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});`).join("\n") + "\n");
    const proc = spawn(process.env.FIREFOX || "firefox-esr",
      ["--remote-debugging-port=0", "--profile", profile, "--no-remote", "--new-instance", "about:blank"],
      { env: { ...env, MOZ_CRASHREPORTER_DISABLE: "1" }, stdio: ["ignore", "ignore", "pipe"] });
    let log = "";
    const url = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("Firefox gave no BiDi address: " + log.slice(-2000))), 60000);
      proc.stderr.on("data", (d) => {
        log += d;
        const m = log.match(/WebDriver BiDi listening on (ws:\/\/\S+)/);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      });
      proc.on("exit", (code) => reject(new Error(`Firefox exited (${code}): ${log.slice(-2000)}`)));
      proc.on("error", (e) => reject(new Error(`Firefox did not start (${e.message}): run scripts/setup.sh`)));
    });
    const ws = new WebSocket(url + "/session");
    await new Promise((resolve, reject) => { ws.on("open", resolve); ws.on("error", reject); });
    const ff = new FirefoxBidi(proc, ws, profile);
    const s = await ff.send("session.new", { capabilities: {} });
    ff.version = s.capabilities.browserVersion;
    const tree = await ff.send("browsingContext.getTree", { maxDepth: 0 });
    ff.context = tree.contexts[0].context;
    await ff.send("session.subscribe", { events: ["log.entryAdded"] });
    return ff;
  }

  constructor(proc, ws, profile) {
    Object.assign(this, { proc, ws, profile, nextId: 0, pending: new Map(), errors: [] });
    this.name = "Firefox";
    this.touch = true;
    ws.on("message", (data) => {
      const m = JSON.parse(data);
      if (m.id !== undefined && this.pending.has(m.id)) {
        const { resolve, reject } = this.pending.get(m.id);
        this.pending.delete(m.id);
        if (m.type === "error") reject(new Error(`${m.error}: ${m.message}`));
        else resolve(m.result);
      } else if (m.method === "log.entryAdded" && m.params.level === "error") {
        this.errors.push(m.params.text);
      }
    });
  }

  send(method, params) {
    const id = ++this.nextId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.ws.send(JSON.stringify({ id, method, params }));
    });
  }

  async open(url) {
    await this.send("browsingContext.navigate", { context: this.context, url, wait: "complete" });
  }
  async reload() {
    await this.send("browsingContext.reload", { context: this.context, wait: "complete" });
  }
  async viewport(width, height, devicePixelRatio = 1) {
    await this.send("browsingContext.setViewport", { context: this.context, viewport: { width, height }, devicePixelRatio });
  }

  // Runs fn(arg) in the page (awaiting a promise) and returns its result through JSON.
  async eval(fn, arg) {
    const r = await this.send("script.callFunction", {
      functionDeclaration: `async (a) => JSON.stringify(await (${fn})(JSON.parse(a)))`,
      arguments: [{ type: "string", value: JSON.stringify(arg === undefined ? null : arg) }],
      awaitPromise: true, target: { context: this.context }, resultOwnership: "none",
    });
    if (r.type === "exception") throw new Error("in the page: " + r.exceptionDetails.text);
    return r.result.value === undefined ? undefined : JSON.parse(r.result.value);
  }

  // The finger (or button) at x, y in CSS pixels of the viewport: "down", "move" or "up".
  async pointer(action, x, y) {
    const steps = [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" }];
    if (action === "down") steps.push({ type: "pointerDown", button: 0 });
    if (action === "up") steps.push({ type: "pointerUp", button: 0 });
    await this.send("input.performActions", { context: this.context,
      actions: [{ type: "pointer", id: "finger", parameters: { pointerType: "touch" }, actions: steps }] });
  }
  async key(value) {
    await this.send("input.performActions", { context: this.context,
      actions: [{ type: "key", id: "keys", actions: [{ type: "keyDown", value }, { type: "keyUp", value }] }] });
  }
  async pageErrors() { return this.errors.slice(); }
  async screenshot() {
    const r = await this.send("browsingContext.captureScreenshot", { context: this.context });
    return Buffer.from(r.data, "base64");
  }

  async close() {
    try { await Promise.race([this.send("browser.close", {}), new Promise((r) => setTimeout(r, 5000))]); } catch {}
    this.ws.close();
    this.proc.kill();
    await new Promise((r) => (this.proc.exitCode !== null ? r() : this.proc.on("exit", r)));
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

module.exports = { FirefoxBidi };

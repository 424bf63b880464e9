// WebKitGTK (MiniBrowser in automation mode) driven by its WebKitWebDriver over plain HTTP
// WebDriver. WebKitGTK's driver has no touch input, so the pointer is its mouse; and its
// window is never narrower than MiniBrowser's toolbar (447 px).
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const net = require("net");

const MINIBROWSER = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser", "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser"];

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, "127.0.0.1", () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on("error", reject);
  });
}

class WebKitDriver {
  static async launch(env) {
    const port = await freePort();
    const proc = spawn(process.env.WEBKIT_WEBDRIVER || "WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"],
      { env, stdio: ["ignore", "ignore", "pipe"] });
    let log = "";
    proc.stderr.on("data", (d) => { log += d; });
    proc.on("error", (e) => { log += `${e.message}: run scripts/setup.sh`; });
    const wk = new WebKitDriver(proc, `http://127.0.0.1:${port}`);
    for (let i = 0; ; i++) {
      try { await wk.call("GET", "/status"); break; } catch (e) {
        if (i > 200 || proc.exitCode !== null) { proc.kill(); throw new Error("WebKitWebDriver did not start: " + log); }
        await new Promise((r) => setTimeout(r, 50));
      }
    }
    const binary = process.env.MINIBROWSER || MINIBROWSER.find((p) => fs.existsSync(p));
    const s = await wk.call("POST", "/session", { capabilities: { alwaysMatch: {
      "webkitgtk:browserOptions": { binary, args: ["--automation"] } } } });
    wk.session = `/session/${s.sessionId}`;
    wk.version = s.capabilities.browserVersion;
    return wk;
  }

  constructor(proc, base) {
    Object.assign(this, { proc, base, errors: [] });
    this.name = "WebKitGTK";
    this.touch = false;
  }

  async call(method, route, body) {
    const res = await fetch(this.base + route, { method, headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const json = await res.json();
    if (!res.ok || (json.value && json.value.error)) throw new Error(`${route}: ${json.value.error}: ${json.value.message}`);
    return json.value;
  }
  cmd(method, route, body) { return this.call(method, this.session + route, body); }

  async open(url) {
    await this.cmd("POST", "/url", { url });
    await this.watchErrors();
  }
  async reload() {
    await this.cmd("POST", "/refresh", {});
    await this.watchErrors();
  }
  // The driver sees no console: the page's uncaught errors are kept for errors().
  async watchErrors() {
    await this.cmd("POST", "/execute/sync", { script: `if (!window.__bpErrors) { window.__bpErrors = [];
      addEventListener("error", (e) => __bpErrors.push(String(e.message)));
      addEventListener("unhandledrejection", (e) => __bpErrors.push(String(e.reason))); }`, args: [] });
  }
  async pageErrors() {
    return this.cmd("POST", "/execute/sync", { script: "return window.__bpErrors || []", args: [] });
  }
  // The window is sized until its viewport is width x height (the frame around it differs).
  async viewport(width, height) {
    let w = width, h = height;
    for (let i = 0; i < 3; i++) {
      await this.cmd("POST", "/window/rect", { width: w, height: h });
      const inner = await this.eval(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height) return;
      w += width - inner[0];
      h += height - inner[1];
    }
  }

  async eval(fn, arg) {
    const script = `return (async (a) => JSON.stringify(await (${fn})(JSON.parse(a))))(arguments[0]);`;
    const r = await this.cmd("POST", "/execute/sync", { script, args: [JSON.stringify(arg === undefined ? null : arg)] });
    return r === undefined || r === null ? r : JSON.parse(r);
  }

  async pointer(action, x, y) {
    const steps = [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport", duration: 0 }];
    if (action === "down") steps.push({ type: "pointerDown", button: 0 });
    if (action === "up") steps.push({ type: "pointerUp", button: 0 });
    await this.cmd("POST", "/actions", {
      actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: steps }] });
  }
  async key(value) {
    await this.cmd("POST", "/actions", { actions: [{ type: "key", id: "keys",
      actions: [{ type: "keyDown", value }, { type: "keyUp", value }] }] });
  }
  async screenshot() {
    return Buffer.from(await this.cmd("GET", "/screenshot"), "base64");
  }

  async close() {
    try { await this.cmd("DELETE", ""); } catch {}
    this.proc.kill();
    await new Promise((r) => (this.proc.exitCode !== null ? r() : this.proc.on("exit", r)));
  }
}

module.exports = { WebKitDriver };

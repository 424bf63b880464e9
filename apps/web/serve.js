// A small static server for the web bundle on 127.0.0.1: right MIME types (application/wasm),
// gzip when the client takes it, ETags, no directory listing, nothing outside the folder.
// Usage: node serve.js [--dir build-web/dist] [--port 0] [--host 127.0.0.1]
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".css": "text/css; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
  ".ico": "image/x-icon",
};
const COMPRESSED_ALREADY = new Set([".png", ".ico"]);

// Maps a request path to a file inside root, or null when it would leave root.
function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch (e) {
    return null;
  }
  if (decoded.includes("\0") || decoded.includes("\\")) return null;
  const full = path.resolve(root, "." + path.posix.normalize("/" + decoded));
  if (full !== root && !full.startsWith(root + path.sep)) return null;
  return full;
}

function createServer(options = {}) {
  const root = path.resolve(options.dir || path.join(__dirname, "../../build-web/dist"));
  const gzipCache = new Map();  // path -> { mtimeMs, bytes }

  const server = http.createServer((req, res) => {
    const send = (code, text) => {
      res.writeHead(code, { "Content-Type": "text/plain; charset=utf-8", "Content-Length": Buffer.byteLength(text) });
      res.end(req.method === "HEAD" ? undefined : text);
    };
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.setHeader("Allow", "GET, HEAD");
      return send(405, "method not allowed\n");
    }
    const urlPath = (req.url || "/").split("?")[0].split("#")[0];
    let file = resolveInside(root, urlPath);
    if (!file) return send(403, "forbidden\n");
    let stat;
    try {
      stat = fs.statSync(file);
      if (stat.isDirectory()) {
        file = path.join(file, "index.html");  // a folder serves its page, never a listing
        stat = fs.statSync(file);
      }
    } catch (e) {
      return send(404, "not found\n");
    }
    if (!stat.isFile()) return send(404, "not found\n");

    const ext = path.extname(file).toLowerCase();
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      "Content-Type": TYPES[ext] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "ETag": etag,
      "Vary": "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, headers);
      return res.end();
    }
    let body;
    try {
      body = fs.readFileSync(file);
    } catch (e) {
      return send(404, "not found\n");
    }
    const accepts = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    if (accepts && !COMPRESSED_ALREADY.has(ext) && body.length > 256) {
      let hit = gzipCache.get(file);
      if (!hit || hit.mtimeMs !== stat.mtimeMs) {
        hit = { mtimeMs: stat.mtimeMs, bytes: zlib.gzipSync(body, { level: 9 }) };
        gzipCache.set(file, hit);
      }
      body = hit.bytes;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  });

  // Resolves with the address once listening; port 0 takes a free one.
  // A chosen port that is taken falls back to a free one.
  const listen = () => new Promise((resolve, reject) => {
    const host = options.host || "127.0.0.1";
    const done = () => {
      const a = server.address();
      resolve({ server, root, port: a.port, url: `http://${a.address}:${a.port}/` });
    };
    server.once("error", (e) => {
      if (e.code !== "EADDRINUSE" || !options.port) return reject(e);
      console.error(`serve.js: port ${options.port} is taken, using a free one`);
      server.once("error", reject);
      server.listen(0, host, done);
    });
    server.listen(options.port || 0, host, done);
  });
  return { server, root, listen };
}

module.exports = { createServer, resolveInside };

if (require.main === module) {
  const opts = {};
  for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
  if (opts.port !== undefined) opts.port = Number(opts.port);
  const { root, listen } = createServer(opts);
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error(`serve.js: no index.html in ${root} (run scripts/build-web.sh first)`);
    process.exit(1);
  }
  listen().then(({ url }) => {
    console.log(`Serving ${root}`);
    console.log(`Open ${url}`);
  }, (e) => {
    console.error(`serve.js: cannot listen: ${e.message}`);
    process.exit(1);
  });
}

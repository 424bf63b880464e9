// A small static server for the web bundle on 127.0.0.1: right MIME types (application/wasm),
// brotli or gzip when the client takes it (the bundle's precompressed .br/.gz beside a file,
// else compressed once and kept), ETags, no directory listing, nothing outside the folder.
// Usage: node serve.js [--dir build-web/dist] [--port 0] [--host 127.0.0.1] [--encodings br,gzip]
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
const COMPRESSED_ALREADY = new Set([".png", ".ico", ".webp", ".br", ".gz"]);
const ENCODINGS = {
  br: { suffix: ".br", make: (b) => zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }) },
  gzip: { suffix: ".gz", make: (b) => zlib.gzipSync(b, { level: 9 }) },
};

// The best encoding the client accepts (brotli first) of those allowed, or null.
// "name;q=0" refuses one.
function pickEncoding(header, allowed = ["br", "gzip"]) {
  const ok = new Set();
  for (const part of (header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (!q || Number(q.slice(2)) > 0) ok.add(name);
  }
  return allowed.find((e) => ok.has(e)) || null;
}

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
  // options.encodings: those the server may send, best first (default brotli, then gzip).
  // options.onSent({ path, bytes, encoding }) hears of every file body sent.
  const allowed = options.encodings || ["br", "gzip"];
  const packed = new Map();  // "encoding:path" -> { mtimeMs, bytes }

  // The file's bytes in an encoding: its precompressed twin when that is not older than the
  // file, else compressed here once per change of the file.
  const encoded = (file, stat, encoding) => {
    const e = ENCODINGS[encoding];
    try {
      const twin = fs.statSync(file + e.suffix);
      if (twin.isFile() && twin.mtimeMs >= stat.mtimeMs) return fs.readFileSync(file + e.suffix);
    } catch (err) { /* no twin */ }
    const key = encoding + ":" + file;
    let hit = packed.get(key);
    if (!hit || hit.mtimeMs !== stat.mtimeMs) {
      hit = { mtimeMs: stat.mtimeMs, bytes: e.make(fs.readFileSync(file)) };
      packed.set(key, hit);
    }
    return hit.bytes;
  };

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
    const encoding = !COMPRESSED_ALREADY.has(ext) && stat.size > 256 ? pickEncoding(req.headers["accept-encoding"], allowed) : null;
    // Each encoding is its own representation with its own tag.
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? "-" + encoding : ""}"`;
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
      body = encoding ? encoded(file, stat, encoding) : fs.readFileSync(file);
    } catch (e) {
      return send(404, "not found\n");
    }
    if (encoding) headers["Content-Encoding"] = encoding;
    headers["Content-Length"] = body.length;
    if (options.onSent) options.onSent({ path: urlPath, bytes: body.length, encoding });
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

module.exports = { createServer, resolveInside, pickEncoding };

if (require.main === module) {
  const opts = {};
  for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
  if (opts.port !== undefined) opts.port = Number(opts.port);
  if (opts.encodings !== undefined) opts.encodings = opts.encodings.split(",").filter(Boolean);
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

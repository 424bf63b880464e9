// Gathers the web bundle into one folder: the engine build, our page, manifest and icons, the
// data pack, and a service worker stamped with a version made from the bundle's own bytes.
// Usage: node bundle.js --out DIST --build BUILD_DIR --page apps/web --icons ICONS_DIR
//          [--assets ASSETS_DIR] [--data LIST]
// LIST has one "SOURCE@/path/in/game" line per file or folder to pack into blockpuzzle.data.
"use strict";
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");
const zlib = require("zlib");
const os = require("os");
const { execFileSync } = require("child_process");
const { WASM_FEATURES, withNames, splitWasm } = require("./split.js");

function args(argv) {
  const out = {};
  for (let i = 2; i < argv.length; i += 2) out[argv[i].replace(/^--/, "")] = argv[i + 1];
  return out;
}

// Files the page needs to start; the service worker keeps these for offline play. The
// home-screen icons are only read when the app is installed, so they are not precached.
const CORE = ["index.html", "blockpuzzle.js", "blockpuzzle.wasm", "blockpuzzle.data", "manifest.webmanifest",
  "icons/icon-32.png"];

// --- the data pack ------------------------------------------------------------------------
// blockpuzzle.data: a 4-byte little-endian length, that many bytes of JSON index
// [[path, size], ...], then the files' bytes one after another in index order. The page
// splits it into a path -> bytes table that the engine reads its files from.
function packEntries(listFile) {
  const entries = [];
  const add = (src, dest) => {
    if (fs.statSync(src).isDirectory()) {
      for (const f of fs.readdirSync(src).sort()) add(path.join(src, f), dest + "/" + f);
    } else {
      const bytes = fs.readFileSync(src);
      entries.push({ dest, bytes: dest.endsWith(".json") ? compactJson(bytes) : bytes });
    }
  };
  for (const line of fs.readFileSync(listFile, "utf8").split("\n")) {
    if (!line.trim()) continue;
    const at = line.lastIndexOf("@");
    if (at < 0) throw new Error(`bundle.js: "${line}" in ${listFile} is not SOURCE@DEST`);
    add(line.slice(0, at), line.slice(at + 1));
  }
  // Text first, pictures last: the JSON files then compress together.
  const picture = (e) => (/\.(png|webp)$/.test(e.dest) ? 1 : 0);
  return entries.sort((a, b) => picture(a) - picture(b)).map(toWebp);
}

// A JSON file without the spaces and line breaks between its tokens: the same document,
// every number and text exactly as written (nothing is parsed and printed again).
function compactJson(bytes) {
  const text = bytes.toString("utf8");
  let out = "", inText = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (inText) {
      out += c;
      if (c === "\\") out += text[++i] ?? "";
      else if (c === '"') inText = false;
    } else if (c === '"') {
      inText = true;
      out += c;
    } else if (c !== " " && c !== "\n" && c !== "\r" && c !== "\t") {
      out += c;
    }
  }
  return Buffer.from(out, "utf8");
}

// The page decodes the pack's pictures in the browser, so they travel as WebP when the
// encoder (Debian's webp) is at hand; a picture that comes out no smaller stays PNG, which
// the page decodes just the same. Near-lossless coding moves a value by at most 8 of 255 in
// the painted art (unseen) and by at most 4 in the font's distance field, a tenth of a texel
// at the glyphs' edges: 35% off the art and 30% off the font page.
const NEAR_LOSSLESS = { "/assets/font.png": 40 };
const NEAR_LOSSLESS_ART = 20;
let warnedNoWebp = false;
function toWebp(entry) {
  if (!entry.dest.endsWith(".png")) return entry;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "bp-webp-"));
  try {
    const src = path.join(dir, "in.png"), out = path.join(dir, "out.webp");
    fs.writeFileSync(src, entry.bytes);
    const near = String(NEAR_LOSSLESS[entry.dest] ?? NEAR_LOSSLESS_ART);
    execFileSync("cwebp", ["-quiet", "-lossless", "-near_lossless", near, "-z", "9", "-exact", "-metadata", "none",
      src, "-o", out]);
    const bytes = fs.readFileSync(out);
    return bytes.length < entry.bytes.length ? { dest: entry.dest.replace(/\.png$/, ".webp"), bytes } : entry;
  } catch (e) {
    if (!warnedNoWebp) console.warn(`bundle.js: no WebP encoder (cwebp), pictures stay PNG: ${e.message}`);
    warnedNoWebp = true;
    return entry;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function writePack(file, entries) {
  const index = Buffer.from(JSON.stringify(entries.map((e) => [e.dest, e.bytes.length])));
  const head = Buffer.alloc(4);
  head.writeUInt32LE(index.length, 0);
  const pack = Buffer.concat([head, index, ...entries.map((e) => e.bytes)]);
  fs.writeFileSync(file, pack);
  return pack.length;
}

// --- minified scripts ---------------------------------------------------------------------
// The engine's glue and our page's script go out minified by Debian's terser when it is at
// hand (about a third off the glue's gzip); without it they ship as they are, and work the same.
// The glue is one script of its own: its top-level names are renamed too, all but Module,
// which the page sets up before the glue runs.
let terser = null;
try { terser = require("terser"); } catch (e) {
  console.warn(`bundle.js: no terser, scripts ship unminified: ${e.message}`);
}
async function minify(code, toplevel) {
  if (!terser) return code;
  const out = await terser.minify(code, { ecma: 2020, toplevel, compress: { passes: 3 },
    mangle: { reserved: ["Module"] }, format: { comments: false } });
  return out.code;
}
// The page always hands the glue its own instantiateWasm (it counts the bytes it fetches), so
// the glue's own fetch-and-compile path never runs: without its one call the minifier drops it
// and what only it used (0.4 KB gzip). A glue of another shape ships as it is.
function dropGlueFetch(code) {
  const call = "instantiateAsync();return{}";
  if (code.split(call).length !== 2) {
    console.warn("bundle.js: the glue's fetch path is not where it was; it stays");
    return code;
  }
  return code.replace(call, "return{}");
}
// The page: its comments and the style sheet's indentation go, and its one inline script is
// minified as a script of the page (its top-level names stay, the test hook among them).
async function minifyPage(html) {
  const open = html.indexOf("<script>"), close = html.indexOf("</script>", open);
  let out = html;
  if (open >= 0 && close > open) {
    const script = await minify(html.slice(open + 8, close), false);
    out = html.slice(0, open + 8) + script + html.slice(close);
  }
  return out.replace(/<!--[\s\S]*?-->\n?/g, "").replace(/<style>([\s\S]*?)<\/style>/, (m, css) =>
    "<style>" + css.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\s+/g, " ").replace(/\s*([{};:,])\s*/g, "$1") + "</style>");
}

// --- the wasm's last size pass ------------------------------------------------------------
// Binaryen's optimiser once more on the linked module: flattened and its control flow rebuilt,
// twice, it finds another 1.55 KB gzip that the passes inside the link leave (a third round
// finds nothing more). The build's own wasm stays as linked, so its symbol map still names its
// functions; the optimised whole goes beside it with its functions named (blockpuzzle.whole.wasm,
// what the first-session profile instruments), and the bundle gets it cut in two.
const DEFERRED = "blockpuzzle.deferred.wasm";
function shrinkWasm(build, out) {
  const linked = path.join(build, "blockpuzzle.wasm"), whole = path.join(build, "blockpuzzle.whole.wasm");
  const names = whole + ".symbols";
  try {
    fs.writeFileSync(whole, withNames(fs.readFileSync(linked), fs.readFileSync(linked.replace(/\.wasm$/, ".js.symbols"), "utf8")));
    const round = ["--flatten", "--rereloop", "-Oz", "-Oz", "--converge"];
    execFileSync("wasm-opt", [...WASM_FEATURES, whole, ...round, ...round, "--symbolmap=" + names, "-o", whole],
      { stdio: ["ignore", "ignore", "pipe"] });
    // The name section goes back on (the optimiser drops it) for the profile and the cut.
    fs.writeFileSync(whole, withNames(fs.readFileSync(whole), fs.readFileSync(names, "utf8")));
  } catch (e) {
    console.warn(`bundle.js: wasm-opt failed, the wasm ships as linked: ${e.message}`);
    fs.copyFileSync(linked, path.join(out, "blockpuzzle.wasm"));
    return false;
  }
  const list = path.join(__dirname, "deferred-functions.txt");
  try {
    if (!fs.existsSync(list)) throw new Error(`no ${list}`);
    const n = splitWasm(whole, names, list, path.join(out, "blockpuzzle.wasm"), path.join(out, DEFERRED), path.join(build, "split"));
    console.log(`bundle.js: ${n} functions a first session never runs go to ${DEFERRED}`);
    return true;
  } catch (e) {
    console.warn(`bundle.js: the wasm ships whole: ${e.message}`);
    execFileSync("wasm-opt", [...WASM_FEATURES, whole, "-o", path.join(out, "blockpuzzle.wasm")]);
    return false;
  }
}

// A picture of the first load (the page's icon) recompressed by Debian's zopflipng: the same
// pixels in fewer bytes (a third off the icon).
function shrinkPng(file) {
  const out = file + ".min.png";
  try {
    execFileSync("zopflipng", ["-y", "--iterations=50", "--filters=01234mepb", file, out], { stdio: "ignore" });
    if (fs.statSync(out).size < fs.statSync(file).size) fs.renameSync(out, file);
  } catch (e) {
    console.warn(`bundle.js: no zopflipng, ${path.basename(file)} ships as made: ${e.message}`);
  } finally {
    fs.rmSync(out, { force: true });
  }
}

// Pictures are compressed already; everything else goes out as gzip or brotli.
const compressible = (f) => !/\.(png|ico|webp)$/.test(f);

// The .gz twins come from Debian's zopfli when it is at hand: the same gzip format every
// browser reads, about 5% smaller than zlib's best (8.6 KB off the wasm; 100 iterations take
// 0.1 KB more than 15 in a few seconds, more find little). Without it, zlib.
let warnedNoZopfli = false;
function gzipBest(file, bytes) {
  try {
    return execFileSync("zopfli", ["-c", "--i100", file], { maxBuffer: 64 << 20 });
  } catch (e) {
    if (!warnedNoZopfli) console.warn(`bundle.js: no zopfli, gzip files come from zlib: ${e.message}`);
    warnedNoZopfli = true;
    return zlib.gzipSync(bytes, { level: 9 });
  }
}

async function main() {
  const a = args(process.argv);
  for (const k of ["out", "build", "page"]) {
    if (!a[k]) {
      console.error(`bundle.js: --${k} is required`);
      process.exit(2);
    }
  }
  fs.rmSync(a.out, { recursive: true, force: true });
  fs.mkdirSync(path.join(a.out, "icons"), { recursive: true });

  const copy = (from, to) => fs.copyFileSync(from, path.join(a.out, to));
  for (const f of ["blockpuzzle.js", "blockpuzzle.wasm", "blockpuzzle.js.symbols"]) {
    const p = path.join(a.build, f);
    if (!fs.existsSync(p)) {
      console.error(`bundle.js: missing ${p}`);
      process.exit(1);
    }
  }
  copy(path.join(a.build, "blockpuzzle.js"), "blockpuzzle.js");
  const split = shrinkWasm(a.build, a.out);
  const glue = path.join(a.out, "blockpuzzle.js");
  fs.writeFileSync(glue, await minify(dropGlueFetch(fs.readFileSync(glue, "utf8")), true));
  // A build with its files embedded in the wasm has no pack, and its page fetches none.
  const dataSize = a.data ? writePack(path.join(a.out, "blockpuzzle.data"), packEntries(a.data)) : 0;
  copy(path.join(a.page, "manifest.webmanifest"), "manifest.webmanifest");
  // The font's licence goes with the page but is no part of the first load.
  const licence = a.assets && path.join(a.assets, "font-LICENSE.txt");
  if (licence && fs.existsSync(licence)) copy(licence, "font-LICENSE.txt");
  if (a.icons && fs.existsSync(a.icons)) {
    for (const f of fs.readdirSync(a.icons)) if (f.endsWith(".png")) copy(path.join(a.icons, f), path.join("icons", f));
  } else {
    console.warn(`bundle.js: no icons in ${a.icons} (build the icons tool)`);
  }

  for (const f of CORE) if (f.endsWith(".png") && fs.existsSync(path.join(a.out, f))) shrinkPng(path.join(a.out, f));

  // The version is a digest of everything but the page and worker, which carry it.
  const hash = crypto.createHash("sha256");
  const present = CORE.filter((f) => f === "index.html" || fs.existsSync(path.join(a.out, f)));
  // Fetched only when needed, and then kept by the worker under the same version.
  const later = split ? [DEFERRED] : [];
  const page = await minifyPage(fs.readFileSync(path.join(a.page, "index.html"), "utf8"));
  hash.update(page);
  for (const f of [...present, ...later]) if (f !== "index.html") hash.update(f).update(fs.readFileSync(path.join(a.out, f)));
  const version = hash.digest("hex").slice(0, 12);

  // The page's loading figure counts these files' bytes as decoded.
  const sizes = {};
  for (const f of ["blockpuzzle.js", "blockpuzzle.wasm", "blockpuzzle.data"])
    if (fs.existsSync(path.join(a.out, f))) sizes[f] = fs.statSync(path.join(a.out, f)).size;
  fs.writeFileSync(path.join(a.out, "index.html"), page.replaceAll("__BP_VERSION__", version)
    .replaceAll("__BP_DATA__", dataSize ? "blockpuzzle.data" : "").replaceAll("__BP_SIZES__", JSON.stringify(sizes))
    .replaceAll("__BP_DEFERRED__", later.length ? DEFERRED : ""));
  const sw = (await minify(fs.readFileSync(path.join(a.page, "sw.js"), "utf8"), false))
    .replaceAll("__BP_VERSION__", version)
    .replace("__BP_FILES__", JSON.stringify(present))
    .replace("__BP_LATER__", JSON.stringify(later));
  fs.writeFileSync(path.join(a.out, "sw.js"), sw);

  // What a first visit downloads, and what comes only when needed ("later"): every file, raw and
  // compressed. Each compressible file gets its .gz and .br beside it, which serve.js sends as
  // they are.
  const files = [...present, "sw.js", ...later];
  const payload = files.map((f) => {
    const file = path.join(a.out, f);
    const bytes = fs.readFileSync(file);
    if (!compressible(f)) return { file: f, raw: bytes.length, gzip: bytes.length, brotli: bytes.length };
    const gz = gzipBest(file, bytes);
    const br = zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
    fs.writeFileSync(file + ".gz", gz);
    fs.writeFileSync(file + ".br", br);
    return { file: f, raw: bytes.length, gzip: gz.length, brotli: br.length, ...(later.includes(f) ? { later: true } : {}) };
  });
  const sum = (list) => list.reduce((t, s) => ({ raw: t.raw + s.raw, gzip: t.gzip + s.gzip, brotli: t.brotli + s.brotli }),
    { raw: 0, gzip: 0, brotli: 0 });
  const total = sum(payload.filter((f) => !f.later)), whenNeeded = sum(payload.filter((f) => f.later));
  fs.writeFileSync(path.join(a.out, "payload.json"), JSON.stringify({ version, files: payload, total, later: whenNeeded }, null, 2));
  console.log(`bundle.js: version ${version} -> ${a.out}`);
}

main().catch((e) => {
  console.error(`bundle.js: ${e.stack || e}`);
  process.exit(1);
});

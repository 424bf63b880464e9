// The wasm in two parts: the functions a first session runs stay in blockpuzzle.wasm, the ones
// it never runs (apps/web/deferred-functions.txt, made by scripts/first-session-profile.js)
// move to blockpuzzle.deferred.wasm, which the page fetches only when one of them is first
// called (or, on a later visit, from the worker's cache before the game starts). The cut is
// Binaryen's wasm-split.
"use strict";
const fs = require("fs");
const { execFileSync } = require("child_process");

// The features apps/web/CMakeLists.txt compiles for.
const WASM_FEATURES = ["--enable-nontrapping-float-to-int", "--enable-sign-ext", "--enable-bulk-memory",
  "--enable-mutable-globals"];

const leb = (n) => {
  const out = [];
  do {
    let b = n & 0x7f;
    n >>>= 7;
    if (n) b |= 0x80;
    out.push(b);
  } while (n);
  return out;
};
const text = (s) => {
  const b = Buffer.from(s, "utf8");
  return [...leb(b.length), ...b];
};

// The module with a name section made from a symbol map ("index:name" lines), so functions can
// be named across builds; names change no code. The map writes a character that is no part of
// a plain name as "\\" and two hex digits; here it is "%" and the digits, which Binaryen's
// tools print and read back unchanged.
function withNames(wasm, symbols) {
  const lines = symbols.split("\n").filter(Boolean)
    .map((l) => [Number(l.slice(0, l.indexOf(":"))), l.slice(l.indexOf(":") + 1).replace(/\\([0-9a-fA-F]{2})/g, "%$1")]);
  const body = [...leb(lines.length)];
  for (const [i, name] of lines) body.push(...leb(i), ...text(name));
  const content = [...text("name"), 1, ...leb(body.length), ...body];
  return Buffer.concat([wasm, Buffer.from([0, ...leb(content.length), ...content])]);
}

// Splits the named module WHOLE (its names in NAMES, a symbol map): PRIMARY and SECONDARY are
// written without names. Functions in the list that the module no longer has are skipped (a
// renamed function stays in the primary). The secondary imports what it needs from namespace
// "p" (the primary), and the primary's stand-ins for what moved come from namespace "d": one
// letter each, as every import names its namespace. Answers how many functions moved.
function splitWasm(whole, names, listFile, primary, secondary, tmp) {
  const have = new Set(fs.readFileSync(names, "utf8").split("\n").map((l) => l.slice(l.indexOf(":") + 1)));
  const wanted = fs.readFileSync(listFile, "utf8").split("\n").filter((n) => n && have.has(n));
  if (!wanted.length) throw new Error(`none of the functions in ${listFile} is in this module`);
  fs.writeFileSync(tmp + ".list", wanted.join("\n") + "\n");
  try {
    execFileSync("wasm-split", [...WASM_FEATURES, whole, "--split-funcs=@" + tmp + ".list", "--import-namespace=p",
      "--placeholder-namespace=d", "--placeholdermap", "-o1", primary, "-o2", secondary], { stdio: ["ignore", "ignore", "pipe"] });
    // Which stand-in slot is which function: beside the build, to name a call that waited.
    fs.renameSync(primary + ".placeholders", tmp + ".placeholders");
    // Each half once more through the optimiser on its own: about 1 KB gzip off the primary.
    for (const half of [primary, secondary])
      execFileSync("wasm-opt", [...WASM_FEATURES, half, "-Oz", "--converge", "-o", half], { stdio: ["ignore", "ignore", "pipe"] });
  } finally {
    fs.rmSync(tmp + ".list", { force: true });
  }
  return wanted.length;
}

module.exports = { WASM_FEATURES, withNames, splitWasm };

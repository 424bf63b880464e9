// Which code a split moves out of the first load, by source file of the game: reads the
// linked wasm's code section (body size per function), its symbol map (index:name) and
// wasm-split's --verbose list, and sums the bodies kept and split out per group.
//   node bench/web/split-sizes.js WASM SYMBOLS SPLIT_TXT [TOP]
"use strict";
const fs = require("fs");

function leb(buf, at) {
  let v = 0, shift = 0, b;
  do { b = buf[at++]; v += (b & 0x7f) * 2 ** shift; shift += 7; } while (b & 0x80);
  return [v, at];
}

// Body sizes of the defined functions, by function index (imported functions come first).
function bodies(buf) {
  let at = 8, imported = 0;
  const sizes = new Map();
  while (at < buf.length) {
    const id = buf[at++];
    let len;
    [len, at] = leb(buf, at);
    const end = at + len;
    if (id === 2) {  // imports: count the functions among them
      let n, p = at;
      [n, p] = leb(buf, p);
      for (let i = 0; i < n; i++) {
        let l;
        [l, p] = leb(buf, p); p += l;
        [l, p] = leb(buf, p); p += l;
        const kind = buf[p++];
        if (kind === 0) { [, p] = leb(buf, p); imported++; }
        else if (kind === 1) { p++; const f = buf[p++]; [, p] = leb(buf, p); if (f & 1) [, p] = leb(buf, p); }
        else if (kind === 2) { const f = buf[p++]; [, p] = leb(buf, p); if (f & 1) [, p] = leb(buf, p); }
        else if (kind === 3) p += 2;
      }
    } else if (id === 10) {
      let n, p = at;
      [n, p] = leb(buf, p);
      for (let i = 0; i < n; i++) {
        let l;
        const start = p;
        [l, p] = leb(buf, p);
        p += l;
        sizes.set(imported + i, p - start);
      }
    }
    at = end;
  }
  return { sizes, imported };
}

const [wasm, symbols, splitTxt, top = "25"] = process.argv.slice(2);
const { sizes, imported } = bodies(fs.readFileSync(wasm));
const names = new Map();
for (const line of fs.readFileSync(symbols, "utf8").split("\n")) {
  const c = line.indexOf(":");
  if (c > 0) names.set(Number(line.slice(0, c)), line.slice(c + 1));
}
const out = new Set(), kept = new Set();
for (const line of fs.readFileSync(splitTxt, "utf8").split("\n")) {
  const m = /^(Keeping|Splitting out) functions: (.*)$/.exec(line);
  if (!m) continue;
  for (const f of m[2].split(",").map((s) => s.trim()).filter(Boolean)) (m[1] === "Keeping" ? kept : out).add(f);
}
// Without a names section wasm-split names a function by its index among the defined ones;
// the symbol map counts the imported functions too.
const indexOf = (f) => (/^\d+$/.test(f) ? Number(f) + imported : null);
const list = [...out].map(indexOf).filter((i) => i !== null);
const mangled = list.map((i) => names.get(i) || `#${i}`);
// The map holds demangled names with \XX escapes for spaces, commas and parentheses.
const plain = mangled.map((n) => n.replace(/\\([0-9a-f]{2})/g, (m, h) => String.fromCharCode(parseInt(h, 16))));
// Group by the outermost class or free function name (namespaces off).
const group = (n) => {
  const base = n.replace(/\(.*$/, "").replace(/<.*$/, "");
  const parts = base.split("::").filter((p) => !/^(bp|engine|game|ui|scene|board|services|std|__2|\(anonymous namespace\))$/.test(p));
  return parts[0] || base;
};
const byGroup = new Map();
let total = 0;
list.forEach((i, k) => {
  const g = group(plain[k] || mangled[k]);
  const s = sizes.get(i) || 0;
  total += s;
  byGroup.set(g, (byGroup.get(g) || 0) + s);
});
let keptBytes = 0;
for (const f of kept) keptBytes += sizes.get(indexOf(f)) || 0;
console.log(`code kept ${(keptBytes / 1024).toFixed(1)} KB in ${kept.size} functions, split out ${(total / 1024).toFixed(1)} KB in ${list.length}`);
for (const [g, s] of [...byGroup].sort((a, b) => b[1] - a[1]).slice(0, Number(top)))
  console.log(`${(s / 1024).toFixed(1).padStart(7)} KB  ${g}`);

// The service worker: keeps one versioned copy of the bundle so the game loads with no
// network, and drops older copies once a new version has been stored whole.
"use strict";
const VERSION = "__BP_VERSION__";
const PREFIX = "blockpuzzle-";
const CACHE = PREFIX + VERSION;
// The page is stored under the folder's own address ("./"), the one the browser opened: its
// copy is then revalidated from the browser's cache instead of fetched a second time as
// "index.html", which is the same bytes.
const FILES = __BP_FILES__.map((f) => (f === "index.html" ? "./" : f));
// Fetched by the page only when first needed: kept under this version once it has come.
const LATER = __BP_LATER__;

self.addEventListener("install", (event) => {
  // addAll stores every file or none, so a half-downloaded version is never used.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page is one file whatever its query (?seed=, ?scene=).
    const key = request.mode === "navigate" ? "./" : request;
    const hit = await cache.match(key, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && LATER.some((f) => url.pathname.endsWith("/" + f))) await cache.put(request, response.clone());
    return response;
  })());
});

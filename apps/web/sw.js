// The service worker: keeps one versioned copy of the bundle so the game loads with no
// network, and drops older copies once a new version has been stored whole.
"use strict";
const VERSION = "__BP_VERSION__";
const PREFIX = "blockpuzzle-";
const CACHE = PREFIX + VERSION;
const FILES = __BP_FILES__;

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
    const key = request.mode === "navigate" ? "index.html" : request;
    const hit = await cache.match(key, { ignoreSearch: true });
    if (hit) return hit;
    return fetch(request);
  })());
});

// SPDX-License-Identifier: MIT
// Offline once loaded: every file of the page (precache.json, written by
// tools/build-web.sh with their digest) is kept in one cache named by that
// digest, and answered from it; nothing else is fetched from the network.
// An assignment named by ?zadani=URL on another origin, and its files, pass
// by untouched: fetched anew by the page each time, never kept.
const list = new URL("precache.json", self.location).href;

async function precache() {
  const response = await fetch(list, { cache: "no-store" });
  const { version, files } = await response.json();
  const cache = await caches.open("shodovac-" + version);
  await cache.addAll(files.map((f) => new URL(f, self.location).href));
  await cache.put(list, new Response(JSON.stringify({ version, files }), {
    headers: { "Content-Type": "application/json" },
  }));
  return "shodovac-" + version;
}

self.addEventListener("install", (event) => {
  event.waitUntil(precache().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const keep = await caches.match(list).then((r) => r && r.json());
    for (const name of await caches.keys())
      if (keep && name !== "shodovac-" + keep.version) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page's own files isolated from other origins, which a static host may
// not say: shared memory then lets the engine's worker stream a chosen file
// through one buffer (engine/worker.js).
function isolated(response) {
  if (!response || response.type === "opaque" || response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const hit = await caches.match(event.request, { ignoreSearch: true });
    return isolated(hit || await fetch(event.request));
  })());
});

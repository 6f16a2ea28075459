// The page's service worker: keeps every file of the page, as one version, so the game once
// visited starts with no network, and takes a new version whole when the site serves one.
//
// The page's files come from the cache first: they are one build, checked against the hashes
// stamped below, so a page never runs one version's script over another's module. The browser
// fetches this file afresh at each visit; a new build stamps a new version into it, and the new
// worker keeps the new files (all or none) before it takes over and deletes the old ones. The page
// then tells the player a reload brings the new version. Nothing else is kept: a server's answers
// (anything under api/), any request but GET, and any other site's files go to the network only.

const kVersion = "unstamped"; // stamped by web/site.mjs as the site is assembled
// Stamped likewise: every file of the site but this one, by name, with its SHA-256.
const kFiles = {};

const kScope = new URL(self.registration.scope);
// Caches are the origin's, shared by every page under it: ours are named by our place on the site.
const kPrefix = `wreckhaul ${kScope.pathname} `;
const kCache = kPrefix + kVersion;
// A site copied by hand, unstamped, keeps nothing: the network's files, never stale ones.
const kKeeps = kVersion !== "unstamped";

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    if (kKeeps) {
      // Past the browser's HTTP cache, and each file checked against its hash: a site caught
      // half-updated fails here, the installed version staying until the next visit tries again.
      const requests = Object.entries(kFiles).map(([name, integrity]) =>
        new Request(new URL(name, kScope), { cache: "no-cache", integrity }));
      const cache = await caches.open(kCache);
      try {
        await cache.addAll(requests);
      } catch (error) {
        await caches.delete(kCache); // none of it kept
        throw error;
      }
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The kept file a request asks for, by name, or null for one that goes to the network.
function keptName(request) {
  if (!kKeeps || request.method !== "GET") return null;
  const url = new URL(request.url);
  if (url.origin !== kScope.origin || !url.pathname.startsWith(kScope.pathname)) return null;
  if (url.pathname.startsWith("/api/")) return null;
  const name = url.pathname.slice(kScope.pathname.length);
  if (name.startsWith("api/")) return null;
  // The page itself, whatever its address asks (?seed=N, ?record).
  if (request.mode === "navigate" && (name === "" || name === "index.html")) return "index.html";
  return url.search === "" && Object.hasOwn(kFiles, name) ? name : null;
}

self.addEventListener("fetch", (event) => {
  const name = keptName(event.request);
  if (name === null) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const kept = await cache.match(new URL(name, kScope));
    return kept || fetch(event.request);
  })());
});

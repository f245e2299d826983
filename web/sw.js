// The page's service worker: the built files cached under a version made from their content at
// build time (@VERSION@ is filled in then), so that after one visit the game starts without
// the network. A new build's worker fills a cache of its own and drops the old one.
var CACHE = 'speedgame-@VERSION@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  // The server asks for every file to be checked (no-cache, ETags): what the visit just
  // downloaded costs a 304, and the cache holds this build.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('speedgame-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's query (?level=2) names options, not files: the page itself is served for any.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true });
  }).then(function (hit) { return hit || fetch(request); }));
});

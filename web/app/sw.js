// Keeps the page's files so that it opens and plays without a network once it has loaded.
// The build writes the list of files and a version made from their contents; a new build
// is a new version, which replaces the old cache.
const VERSION = '@VERSION@';
const FILES = '@FILES@';
// Files the page fetches only when it needs them (the opening names): kept once fetched.
const LATER = '@LATER@';
const CACHE = `tavrik-${VERSION}`;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(
    caches.keys()
      .then(keys => Promise.all(keys.filter(key => key.startsWith('tavrik-') && key !== CACHE).map(key => caches.delete(key))))
      .then(() => self.clients.claim()),
  );
});

// The cache first (its responses keep the headers they were served with), the network for
// anything else.
self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  const later = LATER.some(file => new URL(file, self.registration.scope).href === event.request.url.split('?')[0]);
  event.respondWith(caches.open(CACHE).then(cache => cache.match(event.request, { ignoreSearch: true }).then(hit => hit ??
    fetch(event.request).then(response => {
      if (later && response.ok) cache.put(event.request, response.clone());
      return response;
    }))));
});

// The page's service worker: it keeps the page's files, so that once the
// page has been loaded the game starts and plays with the network gone.
// One cache a build, named by the build's content hash, which
// tools/build-web.sh writes in place of the marks below together with the
// list of the page's files. A new build installs beside the one running and
// takes over only when a page asks it to at its start, before a game has
// begun (hosts/web/offline.js); taking over drops the other builds' caches.
// The kept games (IndexedDB) and the highscores (local storage) are not
// caches and stay. Every other request (a board's answers, a recording by
// address) goes to the network as if there were no worker.

const kCache = 'zorva-@ZORVA_BUILD@';
const kFiles = @ZORVA_FILES@;

self.addEventListener('install', (event) => {
  // Asked again past the browser's HTTP cache: the files of this build.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('zorva-') && n !== kCache).map((n) => caches.delete(n)))));
});

// The page's word that no game has begun: the new build may take over.
self.addEventListener('message', (event) => {
  if (event.data === 'zorva-take-over') self.skipWaiting();
});

// The page's file a request asks for (the page itself with any query), or
// null for anything else.
function pageFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return kFiles.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const name = pageFile(event.request);
  if (!name) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(name))
    .then((kept) => kept || fetch(event.request)));
});

// Installing the page and playing it offline: registers the service worker
// (service_worker.js beside the page, from hosts/web/service_worker.js),
// which keeps the page's files. A new build found at a start takes over
// while the page still shows its start overlay, and the page loads again
// from it; once a game (or a watched recording) has begun, nothing is
// replaced until the next start.

(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  let begun = false;

  const start = Module.zorvaStart;
  Module.zorvaStart = function (test) {
    begun = true;
    start(test);
  };

  function takeOver(registration) {
    if (begun || !registration.waiting) return;
    registration.waiting.postMessage('zorva-take-over');
  }

  // The new build took over (asked by this page or by another of the same
  // game): load it, unless a game has begun here. Play again asked for the
  // game at once, and the new build's page still opens it at once.
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!begun) Module.zorvaReload();
  });

  navigator.serviceWorker.register('service_worker.js', { updateViaCache: 'none' }).then((registration) => {
    // A build installed, now or while the page was loading, waits for it.
    const follow = (worker) => {
      if (!worker) return;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') takeOver(registration);
      });
    };
    takeOver(registration);
    follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
  }, (e) => console.log('zorva: the page works without being kept offline: ' + e.message));
})();

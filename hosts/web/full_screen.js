// Full screen on offer whenever the page is not full screen: a key of the
// touch bar (controls.js puts it there), on a desktop a button beside the
// picture, with a watched recording's Close. Once full screen, the screen
// turns to landscape where the browser lets a page choose. Leaving full
// screen with Escape is the browser's: the game never takes that Escape
// (hosts/web/web_input.cpp).

(function () {
  const testMode = new URLSearchParams(window.location.search).has('test');
  const $ = (id) => document.getElementById(id);
  const canGoFull = () => document.fullscreenEnabled && !!document.documentElement.requestFullscreen;

  Module.zorvaFullScreen = function () {
    if (!canGoFull() || document.fullscreenElement) return;
    document.documentElement.requestFullscreen().catch(() => {});
  };

  const touch = () => document.documentElement.classList.contains('touch');

  // The buttons beside the picture on a desktop. The picture makes room for
  // them (hosts/web/web_backend.cpp): right of it, else below it.
  const kMargin = 8;
  Module.zorvaAside = {
    // CSS pixels they need with their margin, or null when none shows.
    size: function () {
      const aside = $('aside');
      if (touch() || !aside) return null;
      const shown = [...aside.children].some((b) => !b.hidden);
      aside.hidden = !shown;
      if (!shown) return null;
      return [aside.offsetWidth + 2 * kMargin, aside.offsetHeight + 2 * kMargin];
    },
    place: function (x, y, w, h) {
      const aside = $('aside');
      if (touch() || !aside || aside.hidden) return;
      const aw = aside.offsetWidth, ah = aside.offsetHeight;
      const s = aside.style;
      if (window.innerWidth - (x + w) >= aw + 2 * kMargin) {
        s.left = (x + w + kMargin) + 'px';
        s.top = Math.max(kMargin, y + h - ah) + 'px';
      } else {
        s.left = Math.max(kMargin, x + w - aw) + 'px';
        s.top = (y + h + kMargin) + 'px';
      }
    },
  };

  // What shows beside the picture changed: the picture is placed again.
  function refresh() {
    $('fullscreen').hidden = !canGoFull() || !!document.fullscreenElement;
    if (Module.calledRun) Module._zorva_web_lay_out();
  }

  function wire() {
    $('fullscreen').addEventListener('click', () => Module.zorvaFullScreen());
    document.addEventListener('fullscreenchange', () => {
      refresh();
      if (testMode || !document.fullscreenElement) return;
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
    });
    new MutationObserver(refresh).observe($('watch-close'), { attributes: true, attributeFilter: ['hidden'] });
    refresh();
  }
  if (document.readyState === 'loading') window.addEventListener('DOMContentLoaded', wire);
  else wire();
})();

// The page's controls beside the mouse and keyboard: the screen kept awake
// during a round, and on touch screens the touch controls. Every one of
// them becomes the same input a mouse and keyboard give (a move, a press,
// a key, a character), so a game played by touch replays as any other.
//
// Touch: a finger landing on the picture aims and shoots there at once (the
// move, then the left press); held and dragged it moves the crosshair
// without shooting; lifting it does nothing. A second finger's tap, or the
// Reload button, loads one shell (a right press where the crosshair is).
// The bar beside the picture holds Reload and the keys F1, F2, F8, F11,
// Esc and F12. When the game waits for a name, the bar holds a name field
// that opens the device's keyboard, and a Done button (Enter).

(function () {
  const testMode = new URLSearchParams(window.location.search).has('test');
  const touchDevice = navigator.maxTouchPoints > 0 ||
                      (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);
  const kBand = 64;         // CSS pixels kept on two sides of the picture for the bar
  const kFieldText = '__';  // what the name field holds between two inputs

  let wakeLock = null;
  let inRound = false;

  // A round keeps the screen awake where the browser allows; the lock is
  // let go by the browser when the page is hidden, and asked for again.
  function keepAwake() {
    if (inRound && !wakeLock && navigator.wakeLock && !document.hidden) {
      wakeLock = 'asking';
      navigator.wakeLock.request('screen').then((lock) => {
        wakeLock = lock;
        lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
        if (!inRound) { lock.release(); wakeLock = null; }
      }, () => { wakeLock = null; });
    } else if (!inRound && wakeLock && wakeLock !== 'asking') {
      wakeLock.release();
      wakeLock = null;
    }
  }
  document.addEventListener('visibilitychange', keepAwake);

  let naming = () => {};
  let currentFlow = 0;
  Module.zorvaFlow = function (flow) {
    currentFlow = flow;
    inRound = flow === 1;
    keepAwake();
    naming(flow === 2);
  };
  window.zorvaControls = {
    touch: touchDevice,
    wakeLocked: () => wakeLock !== null && wakeLock !== 'asking',
    flow: () => currentFlow,  // 0 elsewhere, 1 a round, 2 a name entry
  };
  if (!touchDevice) return;

  document.documentElement.classList.add('touch');
  let aimFinger = null;  // identifier of the finger that aims
  let last = null;       // the last position a finger gave, device pixels

  const ratio = () => window.devicePixelRatio || 1;
  const at = (t) => [Math.floor(t.clientX * ratio()), Math.floor(t.clientY * ratio())];
  const running = () => Module.calledRun && document.getElementById('overlay').hidden &&
                        !document.getElementById('stage').hidden;
  function crosshair() {
    if (last) return last;
    const c = document.getElementById('canvas').getBoundingClientRect();
    return [Math.floor((c.left + c.width / 2) * ratio()), Math.floor((c.top + c.height / 2) * ratio())];
  }
  const reload = () => { const p = crosshair(); Module._zorva_web_touch_press(1, p[0], p[1]); };

  function onStart(e) {
    e.preventDefault();
    if (!running()) return;
    for (const t of e.changedTouches) {
      if (aimFinger === null) {
        aimFinger = t.identifier;
        last = at(t);
        Module._zorva_web_touch_press(0, last[0], last[1]);
      } else {
        reload();
      }
    }
  }
  function onMove(e) {
    e.preventDefault();
    if (!running()) return;
    for (const t of e.changedTouches) {
      if (t.identifier !== aimFinger) continue;
      last = at(t);
      Module._zorva_web_touch_move(last[0], last[1]);
    }
  }
  function onEnd(e) {
    for (const t of e.changedTouches) if (t.identifier === aimFinger) aimFinger = null;
  }

  // The bar: a column right of the picture in a wide window, a row below it
  // in a tall one; placed whenever the canvas is.
  Module.zorvaTouch = {
    band: kBand,
    placeBar: function (x, y, w, h) {
      const bar = document.getElementById('bar');
      const column = window.innerWidth * 3 >= window.innerHeight * 4;
      bar.classList.toggle('column', column);
      const s = bar.style;
      if (column) {
        s.left = (x + w) + 'px'; s.top = y + 'px';
        s.width = Math.max(kBand, window.innerWidth - x - w) + 'px'; s.height = h + 'px';
      } else {
        s.left = x + 'px'; s.top = (y + h) + 'px';
        s.width = w + 'px'; s.height = Math.max(kBand, window.innerHeight - y - h) + 'px';
      }
      bar.hidden = false;
    },
  };

  // The name field: it holds kFieldText between inputs, so that what an
  // input added is typed and what it took away is Backspace, whichever way
  // the keyboard delivered it (keys, composition, suggestions).
  function takeField(field) {
    const v = field.value;
    let keep = 0;
    while (keep < v.length && keep < kFieldText.length && v[keep] === kFieldText[keep]) ++keep;
    for (let i = keep; i < kFieldText.length; ++i) Module._zorva_web_page_key(8);
    for (const ch of v.slice(keep)) Module._zorva_web_page_char(ch.codePointAt(0));
    field.value = kFieldText;
    field.setSelectionRange(kFieldText.length, kFieldText.length);
  }

  function wire() {
    const stage = document.getElementById('stage');
    stage.addEventListener('touchstart', onStart, { passive: false });
    stage.addEventListener('touchmove', onMove, { passive: false });
    stage.addEventListener('touchend', onEnd);
    stage.addEventListener('touchcancel', onEnd);
    // Long presses, double taps and pinches anywhere belong to the game.
    document.addEventListener('contextmenu', (e) => e.preventDefault());
    document.addEventListener('gesturestart', (e) => e.preventDefault());

    // Buttons act as they are touched, not when the finger lifts, and keep
    // the focus where it was (the name field stays open).
    const press = (button, action) => button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (running()) action();
    });
    press(document.getElementById('reload'), reload);
    for (const b of document.querySelectorAll('#bar [data-key]'))
      press(b, () => Module._zorva_web_page_key(Number(b.dataset.key)));

    const field = document.getElementById('name');
    field.value = kFieldText;
    field.addEventListener('input', (e) => { if (!e.isComposing) takeField(field); });
    field.addEventListener('compositionend', () => takeField(field));
    naming = (on) => {
      document.getElementById('keys').hidden = on;
      document.getElementById('naming').hidden = !on;
      if (on) {
        field.value = kFieldText;
        field.focus({ preventScroll: true });
      } else if (document.activeElement === field) {
        field.blur();
      }
    };

    // Full screen is asked for by the first tap (page.js); once there, the
    // screen turns to landscape where the browser lets a page choose.
    document.addEventListener('fullscreenchange', () => {
      if (testMode || !document.fullscreenElement) return;
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
    });
  }
  if (document.readyState === 'loading') window.addEventListener('DOMContentLoaded', wire);
  else wire();
})();

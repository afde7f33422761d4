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
// Esc and F12, and Full screen while the page is not. When the game waits
// for a name, the bar holds a name field that opens the device's keyboard
// and shows the name as the game holds it, and a Done button (Enter).
//
// No game is lost to a stray touch: the bar's keys act when the finger is
// lifted inside the key, and a gesture of two fingers on the bar, or one
// that moves off the key, presses nothing. A tap that would end the game
// (ENDE in the menu, F12) or the round (Esc) asks first (ask.js), and is
// handed on only when the player says so.

(function () {
  const testMode = new URLSearchParams(window.location.search).has('test');
  const touchDevice = navigator.maxTouchPoints > 0 ||
                      (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);
  // CSS pixels the bar takes at least beside the picture: right of it in a
  // wide window (two keys across), below it in a tall one (two rows of keys
  // and the hint to turn the device).
  const kColumn = 136;
  const kRow = 160;
  const kFieldText = '__';  // what the name field holds between two inputs
  const kEnd = 123;         // F12: ends the game
  const kEscape = 27;       // leaves the round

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
  let shownName = '';
  let showName = () => {};
  Module.zorvaName = function (name) {
    shownName = name;
    showName();
  };
  window.zorvaControls = {
    touch: touchDevice,
    wakeLocked: () => wakeLock !== null && wakeLock !== 'asking',
    flow: () => currentFlow,  // 0 elsewhere, 1 a round, 2 a name entry
    asking: () => (Module.zorvaAsking ? Module.zorvaAsking() : null),  // the question standing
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

  const watching = () => window.zorvaWatch && window.zorvaWatch.state === 'playing';

  // A tap that would choose ENDE in the menu: the pointer goes there, the
  // press waits for the answer, and goes on only if the menu still stands.
  function askBeforeEnding(p) {
    Module._zorva_web_touch_move(p[0], p[1]);
    Module.zorvaAsk('End ZORVA? Your highscores and games are kept.', 'End the game', () => {
      if (running() && Module._zorva_web_tap_ends_game(p[0], p[1])) Module._zorva_web_touch_press(0, p[0], p[1]);
    });
  }

  // Only cancellable events are cancelled: the browser refuses (and
  // complains of) the others, e.g. a touch that began during a scroll.
  function onStart(e) {
    if (e.cancelable) e.preventDefault();
    if (!running()) return;
    // A touch on the picture brings back a focus that went nowhere (the
    // cancelled touch would not move it), so the game runs its frames.
    const focused = document.activeElement;
    if (!focused || focused === document.body) document.getElementById('canvas').focus({ preventScroll: true });
    for (const t of e.changedTouches) {
      if (aimFinger === null) {
        aimFinger = t.identifier;
        last = at(t);
        if (!watching() && Module._zorva_web_tap_ends_game(last[0], last[1])) askBeforeEnding(last);
        else Module._zorva_web_touch_press(0, last[0], last[1]);
      } else {
        reload();
      }
    }
  }
  function onMove(e) {
    if (e.cancelable) e.preventDefault();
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

  // The picture's area and the bar: a column right of the picture in a wide
  // window, a row below it in a tall one, wide enough for every control.
  const wide = (w, h) => w * 3 >= h * 4;
  Module.zorvaTouch = {
    // The area left for the picture in a window of w x h CSS pixels.
    pictureArea: function (w, h) {
      if (wide(w, h)) return [0, 0, Math.max(1, w - Math.max(kColumn, w - Math.floor(h * 4 / 3))), h];
      return [0, 0, w, Math.max(1, h - Math.max(kRow, h - Math.floor(w * 3 / 4)))];
    },
    placeBar: function (x, y, w, h) {
      const bar = document.getElementById('bar');
      const vw = window.innerWidth, vh = window.innerHeight;
      const column = wide(vw, vh);
      bar.classList.toggle('column', column);
      document.getElementById('turn-hint').hidden = column || vh <= vw;
      const s = bar.style;
      if (column) {
        s.left = (x + w) + 'px'; s.top = '0px';
        s.width = Math.max(0, vw - x - w) + 'px'; s.height = vh + 'px';
      } else {
        s.left = '0px'; s.top = (y + h) + 'px';
        s.width = vw + 'px'; s.height = Math.max(0, vh - y - h) + 'px';
      }
      bar.hidden = false;
    },
  };

  // A key of the bar: F12 and, in a round, Esc ask first.
  function pageKey(code) { if (running()) Module._zorva_web_page_key(code); }
  function key(code) {
    if (code === kEnd) {
      Module.zorvaAsk('End ZORVA? Your highscores and games are kept.', 'End the game', () => pageKey(kEnd));
    } else if (code === kEscape && currentFlow === 1) {
      Module.zorvaAsk('Leave this round? It will not count.', 'Leave the round', () => pageKey(kEscape));
    } else {
      pageKey(code);
    }
  }
  function act(button) {
    if (button.id === 'reload') { if (running()) reload(); }
    else if (button.id === 'fullscreen') Module.zorvaFullScreen();
    else if (button.id === 'watch-close') Module._zorva_web_watch_close();
    else if (button.dataset.key) key(Number(button.dataset.key));
  }

  // The bar's keys act when the finger that pressed one lifts inside it. A
  // finger that leaves its key lets it go; a second finger on the bar lets
  // every key of the gesture go (a pinch or a two-finger swipe).
  function wireBar(bar) {
    const down = new Set();  // pointers down on the bar
    const armed = new Map(); // pointer -> the key it holds
    let spoiled = false;     // a second finger joined this gesture
    const inside = (b, e) => {
      const r = b.getBoundingClientRect();
      return e.clientX >= r.left && e.clientX <= r.right && e.clientY >= r.top && e.clientY <= r.bottom;
    };
    bar.addEventListener('pointerdown', (e) => {
      const b = e.target.closest('button');
      // A key keeps the focus where it was (the name field stays open).
      if (b) e.preventDefault();
      if (e.isPrimary) { down.clear(); armed.clear(); spoiled = false; }
      down.add(e.pointerId);
      if (down.size > 1) { spoiled = true; armed.clear(); return; }
      if (b && !spoiled) armed.set(e.pointerId, b);
    });
    bar.addEventListener('pointermove', (e) => {
      const b = armed.get(e.pointerId);
      if (b && !inside(b, e)) armed.delete(e.pointerId);
    });
    bar.addEventListener('pointerup', (e) => {
      const b = armed.get(e.pointerId);
      armed.delete(e.pointerId);
      down.delete(e.pointerId);
      if (b && !spoiled && inside(b, e)) act(b);
    });
    bar.addEventListener('pointercancel', (e) => {
      armed.delete(e.pointerId);
      down.delete(e.pointerId);
    });
    // The keys answer to the lift above, never to the click that follows.
    bar.addEventListener('click', (e) => {
      if (e.target.closest('button')) { e.preventDefault(); e.stopPropagation(); }
    }, true);
  }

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
    stage.addEventListener('touchend', onEnd, { passive: true });
    stage.addEventListener('touchcancel', onEnd, { passive: true });
    // Long presses, double taps and pinches anywhere belong to the game.
    document.addEventListener('contextmenu', (e) => e.preventDefault());
    document.addEventListener('gesturestart', (e) => e.preventDefault());

    // Full screen and a watched recording's Close are keys of the bar here.
    const keys = document.getElementById('keys');
    keys.append(document.getElementById('fullscreen'), document.getElementById('watch-close'));
    wireBar(document.getElementById('bar'));

    const field = document.getElementById('name');
    const typed = document.getElementById('typed');
    showName = () => {
      typed.textContent = shownName || 'Tap here to type your name';
      typed.classList.toggle('empty', !shownName);
    };
    showName();
    field.value = kFieldText;
    field.addEventListener('input', (e) => { if (!e.isComposing) takeField(field); });
    field.addEventListener('compositionend', () => takeField(field));
    // Full screen stays on offer while the name is asked for.
    const fullScreen = document.getElementById('fullscreen');
    naming = (on) => {
      keys.hidden = on;
      document.getElementById('naming').hidden = !on;
      if (on) document.getElementById('naming').append(fullScreen);
      else keys.insertBefore(fullScreen, document.getElementById('watch-close'));
      if (on) {
        field.value = kFieldText;
        field.focus({ preventScroll: true });
      } else if (document.activeElement === field) {
        // The focus goes back to the picture: the game counts a page whose
        // focus went nowhere as put aside, and would stop its frames.
        document.getElementById('canvas').focus({ preventScroll: true });
      }
    };
  }
  if (document.readyState === 'loading') window.addEventListener('DOMContentLoaded', wire);
  else wire();
})();

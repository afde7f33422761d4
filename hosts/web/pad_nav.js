// The page's own screens by controller: the start overlay, the page after
// the game (Play again, the kept games' Watch and Download), the board
// panel beside them and a message box. While the game does not run, the
// page reads the first controller itself: the D-pad or the left stick
// moves a visible focus between the screen's buttons and links (held, it
// repeats), A presses the one in focus, Start the screen's first action
// (open the game, Play again), B backs out (a message box closes, a
// recording chosen to watch is let go, the focus returns to the first
// action). While a recording is watched, B or Start closes it.
//
// A button acts when let go, so the game never sees it held as it starts;
// a button or stick still held from the game (the shot that ended it, the
// last aim) does nothing until let go.

(function () {
  const params = new URLSearchParams(window.location.search);
  const testMode = params.has('test');
  const kPollMs = 20;
  const kTilt = 0.5;           // a stick past this is a direction
  const kRepeatAfterMs = 400;  // a held direction repeats after this
  const kRepeatMs = 150;       // and then this often
  const A = 1 << 0, B = 1 << 1, START = 1 << 9;
  const UP = 1 << 12, DOWN = 1 << 13, LEFT = 1 << 14, RIGHT = 1 << 15;
  const kActs = A | B | START;
  const kDirections = UP | DOWN | LEFT | RIGHT;

  const $ = (id) => document.getElementById(id);

  // The page screen that is up, or null while the game runs.
  function screen() {
    if (!$('ended').hidden) return $('ended');
    if (!$('overlay').hidden) return $('overlay');
    return null;
  }
  const watching = () => !$('watch-close').hidden;

  // The screen's first action: open the game (or the recording chosen),
  // or play again.
  function primary(shown) {
    return shown.id === 'ended' ? $('again') : shown.querySelector('.play');
  }

  function usable(e) {
    return !e.disabled && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  }

  // What the focus may move between: a message box's buttons while one is
  // open, else the screen's and the board panel's.
  function targets(shown) {
    const dialogs = $('dialogs');
    const roots = dialogs.children.length ? [dialogs] : [shown, $('board-panel')];
    const all = [];
    for (const root of roots) {
      if (!root || root.hidden) continue;
      for (const e of root.querySelectorAll('button, a[href], [tabindex="0"]')) if (usable(e)) all.push(e);
    }
    return all;
  }

  function focus(e) {
    document.documentElement.classList.add('pad-focus');
    e.focus();
  }

  // The nearest target the way the direction points, the distance across
  // counting double, so a row's neighbour wins over a far diagonal.
  function step(shown, bits) {
    const list = targets(shown);
    if (!list.length) return;
    const current = list.includes(document.activeElement) ? document.activeElement : null;
    if (!current) {
      const first = primary(shown);
      focus(first && list.includes(first) ? first : list[0]);
      return;
    }
    const dx = bits & RIGHT ? 1 : bits & LEFT ? -1 : 0;
    const dy = dx ? 0 : bits & DOWN ? 1 : -1;
    const centre = (e) => {
      const r = e.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    };
    const [fx, fy] = centre(current);
    let best = null;
    let bestScore = Infinity;
    for (const e of list) {
      if (e === current) continue;
      const [x, y] = centre(e);
      const along = dx ? (x - fx) * dx : (y - fy) * dy;
      if (along < 1) continue;
      const score = along + 2 * (dx ? Math.abs(y - fy) : Math.abs(x - fx));
      if (score < bestScore) { best = e; bestScore = score; }
    }
    if (best) focus(best);
  }

  function press(shown, bits) {
    const dialogs = $('dialogs');
    if (bits & B) {
      const open = dialogs.querySelector('button');
      if (open) { open.click(); return; }
      if (shown.id === 'overlay' && (params.has('watch') || params.has('kept'))) {
        window.location.href = window.location.pathname + (testMode ? '?test' : '');
        return;
      }
      const first = primary(shown);
      if (first) focus(first);
      return;
    }
    let chosen = bits & START ? primary(shown) : document.activeElement;
    if (!chosen || !targets(shown).includes(chosen)) chosen = primary(shown);
    if (chosen) chosen.click();
  }

  function firstPad() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : null;
    if (!pads) return null;
    for (let i = 0; i < pads.length; ++i) if (pads[i] && pads[i].connected) return pads[i];
    return null;
  }

  // A reading as bits: the buttons of the standard layout, the stick's
  // direction added to the D-pad's.
  function bitsOf(p) {
    let bits = 0;
    const buttons = p.buttons || [];
    for (let i = 0; i < Math.min(16, buttons.length); ++i)
      if (buttons[i] && buttons[i].pressed) bits |= 1 << i;
    const axis = (i) => {
      const v = p.axes ? p.axes[i] : 0;
      return typeof v === 'number' && isFinite(v) ? v : 0;
    };
    const x = axis(0), y = axis(1);
    if (Math.max(Math.abs(x), Math.abs(y)) > kTilt) {
      if (Math.abs(x) >= Math.abs(y)) bits |= x > 0 ? RIGHT : LEFT;
      else bits |= y > 0 ? DOWN : UP;
    }
    return bits;
  }

  let up = null;        // the screen of the last reading (or 'watch'), null while the game ran
  let held = 0;         // the bits of the last reading
  let pressedHere = 0;  // buttons that went down on this screen
  let stale = 0;        // directions held since the screen came, not yet let go
  let repeatAt = 0;
  let hadPad = false;   // the last reading found a controller

  function poll() {
    const shown = screen();
    const where = shown || (watching() ? 'watch' : null);
    // While the game runs it reads the controller itself; asking the
    // browser costs a good part of a turn.
    if (!where && !up) return;
    const now = performance.now();
    const p = firstPad();
    const bits = p ? bitsOf(p) : 0;
    if (where !== up) {
      // A new screen: what is held now was pressed for something else.
      up = where;
      held = bits;
      pressedHere = 0;
      stale = bits & kDirections;
      if (shown && p) {
        const first = primary(shown);
        if (first && !targets(shown).includes(document.activeElement)) focus(first);
      }
      hadPad = p !== null;
      return;
    }
    if (!where) return;
    const pressed = bits & ~held;
    const released = held & ~bits;
    held = bits;
    pressedHere |= pressed & kActs;
    const acts = released & pressedHere;
    pressedHere &= ~released;
    if (where === 'watch') {
      if (acts & (B | START)) $('watch-close').click();
      return;
    }
    if (p && !hadPad && !targets(shown).includes(document.activeElement)) {
      // A controller just came: show where the focus is.
      const first = primary(shown);
      if (first) focus(first);
    }
    hadPad = p !== null;
    stale &= bits;
    const direction = bits & kDirections & ~stale;
    if (pressed & kDirections) {
      step(shown, pressed & kDirections);
      repeatAt = now + kRepeatAfterMs;
    } else if (direction && now >= repeatAt) {
      step(shown, direction);
      repeatAt = now + kRepeatMs;
    }
    if (acts) press(shown, acts);
  }

  function wire() {
    const style = document.createElement('style');
    style.textContent = `
  html.pad-focus :focus { outline: 3px solid #fc3; outline-offset: 2px; }
  #overlay .play:focus { outline-offset: 6px; }`;
    document.head.append(style);
    // The overlay's first action is a control of its own, so it takes the focus.
    const play = document.querySelector('#overlay .play');
    play.tabIndex = 0;
    play.setAttribute('role', 'button');
    // A mouse or a finger takes over from the controller: no ring then.
    document.addEventListener('pointerdown', () => document.documentElement.classList.remove('pad-focus'));
    setInterval(poll, kPollMs);
  }
  if (document.readyState === 'loading') window.addEventListener('DOMContentLoaded', wire);
  else wire();
})();

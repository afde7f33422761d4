// The kept games listed beside the game (date, points, name, Watch and
// Download), and watching a recording instead of playing: one from the
// list, one dropped onto the page, or ?watch=URL (on this page's origin, or
// on the origin of the ?board= setting; no other). The recording is played
// by the game's own replay runner (hosts/web/web_watch.cpp) in the
// picture; Escape or the Close control ends it and returns to the page.
// window.zorvaWatch says how it stands: {state: 'playing'}, then
// {state: 'ended', report, verdict} or {state: 'refused', reason}.

(function () {
  const params = new URLSearchParams(window.location.search);
  const testMode = params.has('test');
  const plainPage = window.location.pathname + (testMode ? '?test' : '');
  let source = null;     // a promise of the bytes to watch, once one is chosen
  let watching = false;  // the game runs a recording
  let refusedLate = false;

  const $ = (id) => document.getElementById(id);

  function backToPage() { window.location.href = plainPage; }

  // The reason a recording is not played, short, as text only.
  function refuse(reason) {
    const text = String(reason || 'it cannot be played');
    window.zorvaWatch = { state: 'refused', reason: text };
    source = null;
    const shown = $('watch-reason');
    shown.textContent = 'The recording is not played: ' + (text.length > 200 ? text.slice(0, 200) + '...' : text);
    shown.hidden = false;
    $('overlay').hidden = false;
    $('watch-close').hidden = true;
    setPlayText(null);
  }

  function setPlayText(text) {
    const play = document.querySelector('#overlay .play');
    if (!play.dataset.game) play.dataset.game = play.innerHTML;
    if (text) play.textContent = text;
    else play.innerHTML = play.dataset.game;
  }

  // The game's limit, once the game's code is there.
  function limit() {
    return new Promise((resolve) => whenReady(resolve)).then(() => Module._zorva_web_recording_limit());
  }

  // This page's origin, or the board's.
  function allowedUrl(text) {
    let url;
    try { url = new URL(text, window.location.href); } catch (e) { return null; }
    if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
    const origins = [window.location.origin];
    try {
      const board = params.get('board');
      if (board) origins.push(new URL(board).origin);
    } catch (e) {}
    return origins.includes(url.origin) ? url : null;
  }

  // At most the reader's limit, within a minute, never through a redirect
  // (which could leave the allowed origins).
  async function fetchBounded(url) {
    const most = await limit();
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), 60000);
    try {
      const answer = await fetch(url, { signal: abort.signal, redirect: 'error' });
      if (!answer.ok) throw new Error('its address answered ' + answer.status);
      if (Number(answer.headers.get('content-length')) > most) throw new Error('larger than a recording may be');
      const reader = answer.body.getReader();
      const parts = [];
      let total = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        total += value.length;
        if (total > most) { abort.abort(); throw new Error('larger than a recording may be'); }
        parts.push(value);
      }
      const bytes = new Uint8Array(total);
      let at = 0;
      for (const p of parts) { bytes.set(p, at); at += p.length; }
      return bytes;
    } catch (e) {
      throw new Error(e.name === 'AbortError' ? 'it did not arrive within a minute' : (e.message || String(e)));
    } finally {
      clearTimeout(timer);
    }
  }

  // Hands the bytes to the game; it tells zorvaWatchRefused when it cannot.
  function play(bytes) {
    const at = Module._malloc(Math.max(1, bytes.length));
    if (!at) { refusedLate = true; refuse('too large for this browser\'s memory'); return; }
    HEAPU8.set(bytes, at);
    window.zorvaWatch = { state: 'playing' };
    watching = true;
    const started = Module._zorva_web_watch(at, bytes.length, testMode ? 1 : 0);
    Module._free(at);
    if (!started) { watching = false; refusedLate = true; return; }
    $('watch-close').hidden = false;
  }

  Module.zorvaWatchRefused = function (reason) { refuse(reason); };

  Module.zorvaWatchEnded = function (state, verify, stopped) {
    let report = null;
    try { report = JSON.parse(state); } catch (e) {}
    let verdict = 'stopped before its end';
    if (!stopped) {
      try { verdict = JSON.parse(verify).detail; } catch (e) { verdict = 'the replay\'s files were not checked'; }
    }
    window.zorvaWatch = { state: 'ended', report: report, verdict: verdict };
  };

  const endGame = Module.zorvaEnded;
  Module.zorvaEnded = function (code) {
    endGame(code);
    $('watch-close').hidden = true;
    if (!watching) { showKept($('ended')); return; }
    if (window.zorvaWatch.verdict === 'stopped before its end') { backToPage(); return; }
    $('ended').firstElementChild.textContent = 'The recording was played to its end: ' + window.zorvaWatch.verdict;
    $('again').textContent = 'Back to ZORVA';
  };

  // The overlay's click starts the game, or the recording chosen.
  const playGame = Module.zorvaStart;
  Module.zorvaStart = function (test) {
    if (!source) { playGame(test); return; }
    source.then(play, (e) => { refusedLate = true; refuse(e.message || String(e)); });
  };

  function watch(bytesPromise, at) {
    if ($('overlay').hidden) return;  // a game is on: nothing interrupts it
    source = bytesPromise;
    $('watch-reason').hidden = true;
    if (at === 'now') $('overlay').click();
  }

  // --- the list -------------------------------------------------------------
  const two = (n) => String(n).padStart(2, '0');
  function fileName(date) {
    const d = new Date(date);
    return 'zorva-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
           two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.rec';
  }

  function download(game) {
    window.zorvaRecordings.get(game.id).then((bytes) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = fileName(game.date);
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, (e) => console.error('zorva: ' + e.message));
  }

  function button(text, action) {
    const b = document.createElement('button');
    b.textContent = text;
    b.addEventListener('click', (e) => { e.stopPropagation(); action(); });
    return b;
  }

  function render(list) {
    const body = $('kept-games');
    body.replaceChildren();
    for (const game of list) {
      const row = document.createElement('tr');
      const cells = [new Date(game.date).toLocaleString(), String(game.points), game.name];
      for (const text of cells) {
        const td = document.createElement('td');
        td.textContent = text;
        row.append(td);
      }
      const actions = document.createElement('td');
      actions.append(
        button('Watch', () => {
          if (!$('ended').hidden) { window.location.href = '?kept=' + game.id + (testMode ? '&test' : ''); return; }
          watch(window.zorvaRecordings.get(game.id), 'now');
        }),
        button('Download', () => download(game)));
      row.append(actions);
      body.append(row);
    }
    $('kept').hidden = list.length === 0;
  }

  function showKept(where) {
    if (where) where.append($('kept'));
    window.zorvaRecordings.list().then(render, () => {});
  }

  function wire() {
    $('kept').addEventListener('click', (e) => e.stopPropagation());
    $('watch-close').addEventListener('click', () => Module._zorva_web_watch_close());
    $('overlay').addEventListener('click', (e) => {
      if (!refusedLate) return;
      e.stopImmediatePropagation();
      backToPage();
    }, true);
    $('again').addEventListener('click', (e) => {
      if (!watching) return;
      e.stopImmediatePropagation();
      backToPage();
    }, true);
    window.addEventListener('zorva-recording-kept', () => showKept(null));
    // A recording dropped onto the page, before a game is on.
    window.addEventListener('dragover', (e) => e.preventDefault());
    window.addEventListener('drop', (e) => {
      e.preventDefault();
      const file = e.dataTransfer && e.dataTransfer.files[0];
      if (!file) return;
      if (!$('ended').hidden) return;
      watch(limit().then((most) => {
        if (file.size > most) throw new Error('larger than a recording may be');
        return file.arrayBuffer();
      }).then((b) => new Uint8Array(b)), 'now');
    });
    showKept(null);

    const address = params.get('watch');
    const kept = params.get('kept');
    if (address !== null) {
      const url = allowedUrl(address);
      if (!url) { refuse('its address is on neither this page\'s origin nor its board\'s'); return; }
      watch(fetchBounded(url.href), 'click');
    } else if (kept !== null) {
      watch(window.zorvaRecordings.get(Number(kept)), 'click');
    } else {
      return;
    }
    // A click starts it (it lets the page play sound); in test mode its
    // turns come from the test pacer, as the game's do.
    setPlayText('Click to watch the recording');
    source.catch((e) => refuse(e.message || String(e)));
  }

  let ready = false;
  const onReady = [];
  function whenReady(f) { if (ready) f(); else onReady.push(f); }
  const runtimeUp = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    runtimeUp();
    ready = true;
    for (const f of onReady) f();
  };

  if (document.readyState === 'loading') window.addEventListener('DOMContentLoaded', wire);
  else wire();
})();

// The board panel beside the picture: the top ten of a board of proven
// scores with a Watch link each, and, after a round whose result entered
// the list, a button that submits the game's recording to the board. The
// board is the one named in the query (?board=https://...) or, when the
// page is served by a board under /play/, that board (found by asking
// ../api/board; a page served elsewhere asks nothing). Without a board
// there is no panel. Nothing is sent to a
// board unless the player clicks the button.

(function () {
  const params = new URLSearchParams(window.location.search);
  const testMode = params.has('test');
  const kShown = 10;
  const kWaitMs = 20000;              // a board that does not answer by then is given up
  const kProofWaitMs = 120000;        // a submission waits for its replay, 30 s at most, and a queue
  const kLongestAnswer = 256 * 1024;  // bytes; the board's answers are a few kilobytes

  let base = null;     // the board's root, a URL ending in '/'
  let offered = null;  // { label, read: () => Promise<Uint8Array> }
  let sending = false;
  let inRound = false;
  let shown = false;   // a board is found, or the board setting is wrong
  const parts = {};

  // The board named in the query: only http and https.
  function namedBoard() {
    const given = params.get('board');
    if (given === null) return null;
    let url;
    try {
      url = new URL(given, window.location.href);
    } catch (e) {
      return { error: 'the board setting is not an address: ' + given };
    }
    if (url.protocol !== 'http:' && url.protocol !== 'https:')
      return { error: 'the board setting takes an http or https address: ' + given };
    url.search = '';
    url.hash = '';
    if (!url.pathname.endsWith('/')) url.pathname += '/';
    return { url: url };
  }

  // A board serves the page as /play/ (or /play/index.html), under its
  // root or a prefix of it.
  function servedByBoard() {
    return /\/play\/(index\.html)?$/.test(window.location.pathname);
  }

  // The board's answer as JSON, refused unread when it says it is too
  // large and refused when it turns out so.
  function readAnswer(res) {
    if (Number(res.headers.get('Content-Length')) > kLongestAnswer)
      return { error: 'the board answered too much' };
    return res.text().then((text) => {
      if (text.length > kLongestAnswer) return { error: 'the board answered too much' };
      let body = null;
      try { body = JSON.parse(text); } catch (e) { body = null; }
      if (!body || typeof body !== 'object')
        return { status: res.status, error: 'the board answered ' + res.status + ' without JSON' };
      return { status: res.status, body: body };
    });
  }

  // A request with a deadline. Resolves to { status, body } or { error }
  // and never rejects.
  function ask(url, options, waitMs) {
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), waitMs || kWaitMs);
    const settings = { signal: stop.signal, credentials: 'omit', cache: 'no-cache' };
    return fetch(url, Object.assign(settings, options || {}))
      .then(readAnswer)
      .catch((e) => ({ error: stop.signal.aborted ? 'the board did not answer in time'
                                                  : 'the board cannot be reached (' + e.message + ')' }))
      .finally(() => {
        clearTimeout(timer);
        stop.abort();  // lets go of a body left unread
      });
  }

  const whole = (n) => Number.isSafeInteger(n) && n >= 0;
  const counted = (kills, points) =>
    kills + (kills === 1 ? ' kill, ' : ' kills, ') + points + (points === 1 ? ' point' : ' points');

  // Where a Watch link plays a run: the recording on this board, in this
  // page; a board of another origin is named again so the panel stays.
  function watchHref(run) {
    const recording = new URL('api/runs/' + run + '/recording', base);
    const keep = (text) => encodeURIComponent(text).replace(/%2F/g, '/').replace(/%3A/g, ':');
    let href = recording.origin === window.location.origin
                 ? '?watch=' + keep(recording.pathname)
                 : '?board=' + keep(base.href) + '&watch=' + keep(recording.href);
    if (testMode) href += '&test';
    return href;
  }

  function cell(row, text) {
    const td = document.createElement('td');
    td.textContent = text;
    row.append(td);
    return td;
  }

  function showEntries(body) {
    const rows = parts.rows;
    rows.replaceChildren();
    const entries = Array.isArray(body.entries) ? body.entries.slice(0, kShown) : [];
    for (const e of entries) {
      if (!e || !whole(e.place) || !whole(e.run) || !whole(e.kills) || !whole(e.points)) continue;
      const row = document.createElement('tr');
      cell(row, String(e.place));
      cell(row, typeof e.name === 'string' ? e.name : '');
      cell(row, String(e.kills));
      cell(row, String(e.points));
      const link = document.createElement('a');
      link.textContent = 'Watch';
      link.href = watchHref(e.run);
      cell(row, '').append(link);
      rows.append(row);
    }
    parts.status.textContent = entries.length ? '' : 'No proven rounds yet.';
  }

  function refresh() {
    return ask(new URL('api/board?limit=' + kShown, base)).then((r) => {
      if (r.body && r.status === 200) showEntries(r.body);
      else parts.status.textContent = 'The board cannot be read: ' + (r.error || r.status);
      return r;
    });
  }

  function build() {
    const style = document.createElement('style');
    style.textContent = `
  #board-panel { position: fixed; top: 8px; right: 8px; z-index: 6; max-width: 20em;
                 background: #000c; border: 1px solid #555; padding: 0.3em 0.6em 0.6em;
                 font-size: 13px; cursor: auto; }
  #board-panel[hidden], #board-panel .offer[hidden] { display: none; }
  #board-panel h2 { font-size: 1em; margin: 0.3em 0; }
  #board-panel h2 button { font: inherit; padding: 0 0.3em; background: none; color: inherit;
                           border: 0; cursor: pointer; }
  #board-panel.folded .body { display: none; }
  #board-panel table { border-collapse: collapse; }
  #board-panel td { padding: 0 0.4em; white-space: nowrap; }
  #board-panel td:nth-child(n+3) { text-align: right; }
  #board-panel a { color: #9cf; }
  #board-panel p { margin: 0.4em 0 0; }
  #board-panel ul { margin: 0.3em 0 0; padding-left: 1.2em; }
  #board-panel button { padding: 0.2em 0.6em; }`;
    document.head.append(style);
    const panel = document.createElement('aside');
    panel.id = 'board-panel';
    panel.hidden = true;
    // Folded to its title on a touch screen, where it would cover the bar.
    const title = document.createElement('h2');
    const fold = document.createElement('button');
    fold.className = 'fold';
    const folded = (on) => {
      panel.classList.toggle('folded', on);
      fold.textContent = on ? 'Board \u25b8' : 'Board \u25be';
      fold.setAttribute('aria-expanded', String(!on));
    };
    fold.addEventListener('click', () => folded(!panel.classList.contains('folded')));
    title.append(fold);
    const body = document.createElement('div');
    body.className = 'body';
    const table = document.createElement('table');
    const head = document.createElement('tr');
    for (const h of ['Place', 'Name', 'Kills', 'Points', '']) cell(head, h);
    const rows = document.createElement('tbody');
    table.append(head, rows);
    const status = document.createElement('p');
    status.className = 'status';
    const offer = document.createElement('div');
    offer.className = 'offer';
    offer.hidden = true;
    const what = document.createElement('p');
    what.className = 'what';
    const send = document.createElement('button');
    send.className = 'submit';
    send.textContent = 'Submit this game to the board';
    send.addEventListener('click', submit);
    offer.append(what, send);
    const answer = document.createElement('div');
    answer.className = 'answer';
    body.append(table, status, offer, answer);
    panel.append(title, body);
    folded(window.zorvaControls ? window.zorvaControls.touch : false);
    document.body.append(panel);
    Object.assign(parts, { panel, rows, status, offer, what, send, answer });
  }

  function say(lines) {
    parts.answer.replaceChildren();
    const list = document.createElement('ul');
    for (const line of lines) {
      const item = document.createElement('li');
      item.textContent = line;
      list.append(item);
    }
    parts.answer.append(list);
  }

  function offer(label, read) {
    offered = { label: label, read: read };
    parts.what.textContent = label;
    parts.send.disabled = sending;
    parts.offer.hidden = false;
  }

  function withdraw() {
    offered = null;
    parts.offer.hidden = true;
  }

  // The recording goes to the board as it was kept; the answer names the
  // credited rounds with their places, or the reason it was refused.
  function submit() {
    if (!offered || sending || !base) return;
    const chosen = offered;
    sending = true;
    parts.send.disabled = true;
    say(['Sending the recording...']);
    Promise.resolve()
      .then(() => chosen.read())
      .then((bytes) => ask(new URL('api/runs', base), {
        method: 'POST',
        headers: { 'Content-Type': 'application/octet-stream' },
        body: bytes,
      }, kProofWaitMs), (e) => ({ error: 'the recording cannot be read (' + (e && e.message) + ')' }))
      .then((r) => {
        const b = r.body;
        if (b && b.accepted === true && Array.isArray(b.rounds)) {
          // A round that is not its name's best is kept without a place.
          const lines = b.rounds.filter((e) => e && whole(e.kills) && whole(e.points)).map((e) =>
            (whole(e.place) ? 'Place ' + e.place : 'Kept, no place (a better round of the name is listed)') +
            ': ' + String(e.name) + ', ' + counted(e.kills, e.points));
          say(['Accepted.'].concat(lines));
          if (offered === chosen) withdraw();
          return refresh();
        }
        const reason = b && typeof b.reason === 'string' ? b.reason : r.error || 'status ' + r.status;
        say(['Not accepted: ' + reason]);
        // Offered again only where sending again may help: no answer, too
        // slow, too many at once, or the board's own trouble.
        const again = !r.status || r.status === 408 || r.status === 429 || r.status >= 500;
        if (!again && offered === chosen) withdraw();
        return null;
      })
      .finally(() => {
        sending = false;
        parts.send.disabled = false;
      });
  }

  // The newest kept recording, offered when its result entered the list.
  function recordingKept(event) {
    const recordings = window.zorvaRecordings;
    if (!base || !recordings || typeof recordings.list !== 'function') return;
    const id = event && event.detail ? event.detail.id : undefined;
    Promise.resolve(recordings.list()).then((list) => {
      if (!Array.isArray(list) || !list.length) return;
      const newest = list.find((r) => r && r.id === id) || list[0];
      if (!newest.inList) return withdraw();
      offer(String(newest.name) + ': ' + counted(newest.kills, newest.points),
            () => recordings.get(newest.id));
    }, () => {});
  }

  // Hidden during a round, where a click belongs to the game.
  function wrapFlow() {
    const before = Module.zorvaFlow;
    Module.zorvaFlow = function (flow) {
      if (before) before(flow);
      inRound = flow === 1;
      place();
    };
  }

  function place() {
    parts.panel.hidden = !shown || inRound;
  }

  function start() {
    build();
    wrapFlow();
    window.addEventListener('zorva-recording-kept', recordingKept);
    const named = namedBoard();
    if (named && named.error) {
      parts.status.textContent = 'No board: ' + named.error;
      shown = true;
      place();
      window.zorvaBoardPanel.ready = true;
      return;
    }
    // Unnamed, a board is asked for only where one serves the page (under
    // /play/): any other server would answer with an error in the console.
    if (!named && !servedByBoard()) {
      window.zorvaBoardPanel.ready = true;
      return;
    }
    const candidate = named ? named.url : new URL('../', window.location.href);
    ask(new URL('api/board?limit=' + kShown, candidate)).then((r) => {
      const found = r.status === 200 && r.body && Array.isArray(r.body.entries);
      if (!found && !named) return;  // not served by a board: no panel
      base = candidate;
      shown = true;
      place();
      if (found) showEntries(r.body);
      else parts.status.textContent = 'The board at ' + candidate.href + ' cannot be read: ' +
                                      (r.error || r.status);
    }).finally(() => { window.zorvaBoardPanel.ready = true; });
  }

  window.zorvaBoardPanel = {
    ready: false,
    board: () => (base ? base.href : null),
  };
  // Tests hand the panel a recording's bytes as if the game had just kept
  // it.
  if (testMode) {
    window.zorvaBoardPanel.offer = (bytes, label) => {
      if (!base) return false;
      offer(label, () => Promise.resolve(new Uint8Array(bytes)));
      return true;
    };
  }

  if (document.readyState === 'loading') window.addEventListener('DOMContentLoaded', start);
  else start();
})();

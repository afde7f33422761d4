// The page's kept games: every game played on the page is recorded
// (hosts/web/web_recording.cpp) and handed over at each save point; here
// it is kept in IndexedDB, local storage being far too small. Two stores
// under one id: "games" holds what the list shows and what the rule of
// which games stay reads (the highscore tables the game read at its start
// and holds now), "bytes" the recording. Each save is one transaction: the
// game, and the rule's verdict over every kept game (the game's own rule,
// zorva_web_choose_kept, called here). The games are kept in memory too, so
// that a save issues every request at once: a save on pagehide is complete
// before the page goes. window.zorvaRecordings lists them and reads one.

(function () {
  const kName = 'zorva-recordings';
  let db = null;
  let games = [];          // every kept game's record, as stored
  let waiting = [];        // saves asked for before the store was open
  let current = null;      // this page's game: its id and start
  let toldFailure = false;

  function say(what, error) {
    if (toldFailure) return;
    toldFailure = true;
    console.error('zorva: ' + what + ' (' + (error && error.name ? error.name : String(error)) + ')');
  }

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  // Opens the store and reads every kept game's record.
  const opened = new Promise((resolve, reject) => {
    if (!window.indexedDB) { reject(new Error('no IndexedDB')); return; }
    const r = window.indexedDB.open(kName, 1);
    r.onupgradeneeded = () => {
      r.result.createObjectStore('games', { keyPath: 'id' });
      r.result.createObjectStore('bytes');
    };
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  }).then((d) => {
    db = d;
    return reloadGames();
  }).then(() => {
    const w = waiting;
    waiting = [];
    for (const g of w) save(g);
  }).catch((e) => {
    say('the recorded games cannot be kept in this browser', e);
    waiting = [];
  });

  function reloadGames() {
    return request(db.transaction('games').objectStore('games').getAll()).then((all) => {
      games = all;
    });
  }

  const newestFirst = (a, b) => b.date - a.date || b.id - a.id;

  // The rule's verdict over `list` (newest first) with `listed` the
  // highscore list now: for each game, whether it stays and whether a row
  // of the list belongs to it.
  function choose(list, listed) {
    const n = list.length;
    const sizes = Module._malloc(n * 4);
    const befores = Module._malloc(n * 280);
    const afters = Module._malloc(n * 280);
    const table = Module._malloc(280);
    const flags = Module._malloc(n);
    for (let i = 0; i < n; ++i) {
      HEAPU32[(sizes >> 2) + i] = list[i].size;
      HEAPU8.set(list[i].before, befores + i * 280);
      HEAPU8.set(list[i].after, afters + i * 280);
    }
    HEAPU8.set(listed, table);
    Module._zorva_web_choose_kept(n, sizes, befores, afters, table, flags);
    const out = [];
    for (let i = 0; i < n; ++i) out.push({ keep: (HEAPU8[flags + i] & 1) !== 0, inList: (HEAPU8[flags + i] & 2) !== 0 });
    for (const p of [sizes, befores, afters, table, flags]) Module._free(p);
    return out;
  }

  function save(g) {
    if (!db) { waiting.push(g); return; }
    const record = {
      id: current.id, date: current.date, name: g.name, kills: g.kills, points: g.points,
      size: g.bytes.length, before: g.before, after: g.after, inList: false,
    };
    const list = games.filter((x) => x.id !== record.id);
    list.push(record);
    list.sort(newestFirst);
    const verdict = choose(list, g.after);
    let tx;
    try {
      tx = db.transaction(['games', 'bytes'], 'readwrite');
      const meta = tx.objectStore('games');
      const bytes = tx.objectStore('bytes');
      const kept = [];
      list.forEach((x, i) => {
        if (!verdict[i].keep) {
          meta.delete(x.id);
          bytes.delete(x.id);
          return;
        }
        if (x === record || x.inList !== verdict[i].inList) {
          const copy = Object.assign({}, x, { inList: verdict[i].inList });
          meta.put(copy);
          kept.push(copy);
        } else {
          kept.push(x);
        }
      });
      bytes.put(g.bytes, record.id);
      // The store as it will be; a save that fails reads it back.
      games = kept;
      if (tx.commit) tx.commit();
    } catch (e) {
      say('the recording of this game was not kept', e);
      reloadGames().catch(() => {});
      return;
    }
    tx.oncomplete = () => {
      window.dispatchEvent(new CustomEvent('zorva-recording-kept', { detail: { id: record.id } }));
    };
    tx.onabort = () => {
      say('the recording of this game was not kept', tx.error);
      reloadGames().catch(() => {});
    };
  }

  // The page's game starts: its id, unique among the games of this
  // browser (its start and a random part), and its date.
  const playGame = Module.zorvaStart;
  Module.zorvaStart = function (test) {
    const date = Date.now();
    current = { id: date * 1000 + Math.floor(Math.random() * 1000), date: date };
    playGame(test);
  };

  // A save point of the page's game (web_library.js hands it over).
  Module.zorvaKeepRecording = function (g) { if (current) save(g); };

  window.zorvaRecordings = {
    list: () => opened.then(() => {
      if (!db) return [];
      return request(db.transaction('games').objectStore('games').getAll()).then((all) =>
        all.sort(newestFirst).map((x) => ({
          id: x.id, date: x.date, name: x.name, kills: x.kills, points: x.points,
          inList: x.inList, size: x.size,
        })));
    }),
    get: (id) => opened.then(() => {
      if (!db) return Promise.reject(new Error('no kept games in this browser'));
      return request(db.transaction('bytes').objectStore('bytes').get(id)).then((b) => {
        if (!b) throw new Error('no such game');
        return b;
      });
    }),
  };
})();

// The page's recorded games in headless Chromium, in test mode: a game
// played in the page is kept in IndexedDB, survives a reload, is listed,
// and its bytes verify with the native driver; a game left by navigating
// away is kept on pagehide; a recording watched by ?watch= or dropped onto
// the page plays to the same final state as the native driver's --replay
// and leaves the player's stored files alone; refused ones say why; a real
// storage quota (DevTools' Storage.overrideQuotaForOrigin) that refuses the
// recording leaves the highscore stored; the rule of which games stay
// thins a store of 105 old games.
//
// usage: node recordings_test.mjs DIST NATIVE_DRIVER CHROMIUM NODE_MODULES RECORDING
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer, launch, collectErrors, startRound } from './page_lib.mjs';

const [distArg, driverArg, chromiumPath, nodeModules, recordingArg] = process.argv.slice(2);
const dist = path.resolve(distArg);
const nativeDriver = path.resolve(driverArg);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zorva-recordings-'));

// The page and two recordings served from one folder.
const root = path.join(work, 'site');
fs.mkdirSync(root);
for (const f of fs.readdirSync(path.join(dist, 'web'))) fs.copyFileSync(path.join(dist, 'web', f), path.join(root, f));
const recording = fs.readFileSync(recordingArg);
fs.writeFileSync(path.join(root, 'game.rec'), recording);
fs.writeFileSync(path.join(root, 'broken.rec'), 'recording 2\nbuild x\nnot a line \x1b[31m\n');

function nativeReplay(file) {
  const out = execFileSync(nativeDriver, ['--replay', file], { cwd: work, stdio: ['ignore', 'pipe', 'ignore'] });
  return JSON.parse(out.toString().split('\n')[0]);
}
const wanted = nativeReplay(path.resolve(recordingArg));

const [server, listenOn] = await startServer(root, 18900);
const base = `http://127.0.0.1:${listenOn}/`;
const errors = [];
const consoleErrors = [];
let context = null;
let page = null;

async function openContext(profile) {
  if (context) await context.close();
  context = await launch(nodeModules, chromiumPath, path.join(work, profile), { viewport: { width: 1280, height: 960 } });
  page = context.pages()[0] || await context.newPage();
}
async function open(query) {
  collectErrors(page, errors);
  page.removeAllListeners('console');
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  await page.goto(base + query);
  await page.waitForSelector('#overlay.ready');
}
const frames = (n) => page.evaluate((count) => window.zorvaTest.frames(count), n);
const stored = (name) => page.evaluate((n) => window.localStorage.getItem('ZORVA/' + n), name);
const list = () => page.evaluate(() => window.zorvaRecordings.list());
const bytesOf = (id) => page.evaluate((i) => window.zorvaRecordings.get(i).then((b) => Array.from(b)), id);
// Resolves at the next save of a game's recording.
const nextKept = () => page.evaluate(() => new Promise((resolve) =>
  window.addEventListener('zorva-recording-kept', (e) => resolve(e.detail.id), { once: true })));

// From the overlay through a round (nothing shot) to the name entered.
async function playToName(name) {
  await startRound(page);
  await frames(7600);
  const kept = nextKept();
  await page.keyboard.type(name);
  await page.keyboard.press('Enter');
  await frames(60);
  return kept;
}

function verifies(bytes, name) {
  const file = path.join(work, name);
  fs.writeFileSync(file, Buffer.from(bytes));
  const run = spawnSync(nativeDriver, ['--verify', file], { cwd: work });
  assert.equal(run.status, 0, `${name} verifies natively: ${run.stdout}${run.stderr}`);
}

// Runs the watched recording's turns (test mode) until it ended or was
// refused.
async function watchEnded() {
  for (let i = 0; i < 2000; ++i) {
    const watch = await page.evaluate(() => window.zorvaWatch || null);
    if (watch && watch.state !== 'playing') return watch;
    await frames(500);
  }
  throw new Error('the watch never ended');
}

let failed = false;
try {
  // A game played in the page: kept when its result enters the list.
  await openContext('profile');
  await open('?test');
  const firstId = await playToName('Rec Probe');
  let games = await list();
  assert.equal(games.length, 1);
  assert.equal(games[0].id, firstId);
  assert.equal(games[0].name, 'REC PROBE');
  assert.equal(games[0].inList, true);
  assert.ok(Math.abs(games[0].date - Date.now()) < 600000, 'dated now');
  verifies(await bytesOf(firstId), 'entered.rec');
  // Ended with F12 (End): saved whole, with its end.
  const endKept = nextKept();
  await page.keyboard.press('End');
  await frames(10);
  assert.equal(await endKept, firstId);
  const whole = Buffer.from(await bytesOf(firstId));
  assert.ok(whole.toString('latin1').endsWith('\nend\n'), 'the recording ends whole');
  verifies(whole, 'whole.rec');
  const highscore = await stored('ZORVA Highscore');
  const options = await stored('ZORVA Optionen');
  console.log(`kept: a whole game of ${whole.length} bytes, verified natively`);

  // Listed after a reload, with its download named from the date.
  await open('?test');
  assert.equal((await list()).length, 1);
  await page.waitForSelector('#kept-games tr');
  assert.match(await page.textContent('#kept-games'), /REC PROBE/);
  const [download] = await Promise.all([page.waitForEvent('download'),
    page.click('#kept-games tr button:text("Download")')]);
  assert.match(download.suggestedFilename(), /^zorva-\d{8}-\d{6}\.rec$/);
  assert.deepEqual(fs.readFileSync(await download.path()), whole);

  // A game left by navigating away is kept on pagehide.
  await page.click('#overlay');
  await frames(300);
  await open('?test');
  games = await list();
  assert.equal(games.length, 2, 'the left game was kept');
  const left = Buffer.from(await bytesOf(games[0].id)).toString('latin1');
  assert.ok(left.startsWith('# A recorded game of ZORVA') && left.includes('\nframe '), 'the left game holds its frames');
  console.log('pagehide: the left game was kept');

  // Watched by ?watch=: the native driver's final state; the player's
  // files and games untouched.
  await open('?test&watch=game.rec');
  await page.click('#overlay');
  let watched = await watchEnded();
  assert.equal(watched.state, 'ended');
  assert.deepEqual(watched.report, wanted);
  assert.equal(watched.verdict, 'the replay wrote the same files');
  assert.equal(await stored('ZORVA Highscore'), highscore);
  assert.equal(await stored('ZORVA Optionen'), options);
  assert.equal((await list()).length, 2);
  console.log('watched by address: the same final state as the native driver');

  // Dropped onto the page.
  await open('?test');
  await page.evaluate((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], 'game.rec'));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, cancelable: true }));
  }, Array.from(recording));
  watched = await watchEnded();
  assert.deepEqual(watched.report, wanted, 'the dropped recording played to the same end');
  assert.equal(await stored('ZORVA Highscore'), highscore);
  console.log('dropped: the same final state as the native driver');

  // Escape, and the Close control, end a watch and return to the page.
  for (const end of [() => page.keyboard.press('Escape'), () => page.click('#watch-close')]) {
    await open('?test&watch=game.rec');
    await page.click('#overlay');
    await page.waitForSelector('#watch-close', { state: 'visible' });
    // Close lies in the window, beside the picture.
    const [c, b] = await page.evaluate(() => ['#canvas', '#watch-close'].map((s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    }));
    assert.ok(b[0] >= 0 && b[1] >= 0 && b[2] <= 1280 && b[3] <= 960, `Close at ${b} lies in the window`);
    assert.ok(b[0] >= c[2] || b[1] >= c[3], `Close at ${b} lies beside the picture at ${c}`);
    await end();
    // The turns that serve the key end the game, and the page goes.
    await Promise.all([page.waitForURL(/\?test$/), frames(10).catch(() => {})]);
    await page.waitForSelector('#overlay.ready');
  }
  assert.equal(await stored('ZORVA Highscore'), highscore);

  // Refused: another origin, and a recording that is none.
  for (const [query, why] of [['?test&watch=http://example.com/game.rec', /origin/],
                              ['?test&watch=broken.rec', /line 3/]]) {
    await open(query);
    // A recording is read on the click; an address is refused before it.
    if (!(await page.evaluate(() => window.zorvaWatch))) await page.click('#overlay');
    watched = await watchEnded();
    assert.equal(watched.state, 'refused', query);
    assert.match(watched.reason, why);
    assert.ok(!watched.reason.includes('\x1b'), 'the reason shows no raw byte');
    assert.match(await page.textContent('#watch-reason'), why);
  }

  // The rule in the store: 105 old games, the oldest entered a row still
  // listed. After the next save the newest 100 unlisted, that one and the
  // new game stay.
  const listed = Buffer.alloc(280);
  for (let i = 0; i < 10; ++i) {
    listed.writeInt32LE(i === 0 ? 99 : -32000, 200 + 4 * i);
    listed.writeInt32LE(i === 0 ? 9999 : -32000, 240 + 4 * i);
  }
  listed.write('OLD CHAMP', 0, 'latin1');
  const empty = Buffer.from(listed);
  empty.fill(0, 0, 20);
  empty.writeInt32LE(-32000, 200);
  empty.writeInt32LE(-32000, 240);
  await openContext('profile-rule');
  await open('?test');
  await page.evaluate(([listedBytes, emptyBytes]) => new Promise((resolve, reject) => {
    const text = String.fromCharCode(...listedBytes);
    window.localStorage.setItem('ZORVA/ZORVA Highscore', text);
    const r = indexedDB.open('zorva-recordings', 1);
    r.onsuccess = () => {
      const tx = r.result.transaction(['games', 'bytes'], 'readwrite');
      for (let i = 0; i < 105; ++i) {
        const date = 1700000000000 + i * 60000;
        tx.objectStore('games').put({ id: date * 1000, date, name: '', kills: 0, points: 0, size: 1000,
          before: new Uint8Array(emptyBytes), after: new Uint8Array(i === 0 ? listedBytes : emptyBytes), inList: false });
        tx.objectStore('bytes').put(new Uint8Array(1000), date * 1000);
      }
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    };
  }), [Array.from(listed), Array.from(empty)]);
  await open('?test');
  const ruleId = await playToName('Rule');
  games = await list();
  assert.equal(games.length, 102, 'the newest 100, the listed old one and the new game');
  assert.equal(games[0].id, ruleId);
  assert.ok(games[0].inList, 'the new game entered the list');
  const oldest = games.at(-1);
  assert.equal(oldest.date, 1700000000000);
  assert.ok(oldest.inList, 'the oldest game keeps its listed row');
  assert.equal(games.at(-2).date, 1700000000000 + 5 * 60000, 'the four oldest unlisted went');
  console.log('retention: 102 of 106 games kept');

  // A real quota too small for any recording: the game plays on, the
  // highscore is stored, one line on the console, nothing kept.
  await openContext('profile-quota');
  await open('?test');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: base.slice(0, -1), quotaSize: 1 });
  consoleErrors.length = 0;
  await startRound(page);
  await frames(7600);
  await page.keyboard.type('Quota');
  await page.keyboard.press('Enter');
  await frames(60);
  await page.keyboard.press('End');
  await frames(10);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 1000)));
  assert.ok(await page.evaluate(() => window.zorvaTest.ended), 'the game ended normally');
  assert.ok((await stored('ZORVA Highscore')).startsWith('QUOTA'), 'the highscore is stored');
  assert.equal(consoleErrors.filter((l) => l.startsWith('zorva:')).length, 1, consoleErrors.join('\n'));
  assert.equal((await list()).length, 0);
  console.log('quota: ' + consoleErrors[0]);

  assert.deepEqual(errors, []);
  console.log('recordings test passed');
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
} finally {
  if (context) await context.close();
  server.close();
  if (!failed) fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);

// The page installed and kept by its service worker, in headless Chromium.
// A plain load from a plain server leaves a clean console (no error or
// warning, no failed request, no answer of 400 or more) and the browser
// finds the page installable (its own manifest parser and installability
// check, through the DevTools protocol). With the server stopped the page
// loads again and a round is played to its name. A new build served on the
// same address later installs beside the page while a game is on and
// replaces nothing then; one click on Play again opens the game on
// whichever build took over first, and nothing reloads it once on; a
// fresh start runs the new build, with the kept games and highscores still
// there, and it too plays offline; nothing fails on the console all the
// while.
//
// usage: node offline_test.mjs DIST CHROMIUM NODE_MODULES
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [distArg, chromiumPath, nodeModules] = process.argv.slice(2);
const dist = path.resolve(distArg);
const here = path.dirname(fileURLToPath(import.meta.url));
const top = path.join(here, '..', '..');
const { startServer, launch, collectErrors, startRound } = await import(path.join(here, 'page_lib.mjs'));
const { serve } = await import(path.join(top, 'tools', 'serve-web.mjs'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zorva-offline-'));

// Two builds: the one built, and one that differs in its page, with the
// service worker written for it as tools/build-web.sh writes it.
function copyBuild(name) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir);
  for (const f of fs.readdirSync(path.join(dist, 'web'))) fs.copyFileSync(path.join(dist, 'web', f), path.join(dir, f));
  return dir;
}
const oldBuild = copyBuild('old');
const newBuild = copyBuild('new');
const index = path.join(newBuild, 'index.html');
fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="zorva-build" content="new">\n<title>'));
execFileSync('bash', [path.join(top, 'tools', 'build-web.sh'), '--stamp', newBuild]);
assert.notEqual(fs.readFileSync(path.join(newBuild, 'service_worker.js'), 'utf8'),
                fs.readFileSync(path.join(oldBuild, 'service_worker.js'), 'utf8'),
                'a changed page is a new worker');

let [server, listenOn] = await startServer(oldBuild, 19300);
const base = `http://127.0.0.1:${listenOn}/`;
async function stopServer() {
  await new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); });
  server = null;
}

const context = await launch(nodeModules, chromiumPath, path.join(work, 'profile'),
                             { viewport: { width: 1280, height: 960 } });
let page = context.pages()[0] || await context.newPage();
const errors = [];
const noise = [];  // console errors and warnings, failed requests, refusals
function watchPage(p) {
  collectErrors(p, errors);
  p.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') noise.push(`console: ${m.text()}`); });
  p.on('requestfailed', (r) => noise.push(`failed: ${r.url()} ${r.failure() && r.failure().errorText}`));
  p.on('response', (r) => { if (r.status() >= 400) noise.push(`${r.status()}: ${r.url()}`); });
}
const frames = (n) => page.evaluate((count) => window.zorvaTest.frames(count), n);
const build = () => page.evaluate(() => {
  const m = document.querySelector('meta[name="zorva-build"]');
  return m ? m.content : 'old';
});
// Asks the page until `check` (which may return a promise) holds.
async function until(check, what) {
  for (let i = 0; i < 200; ++i) {
    if (await page.evaluate(check)) return;
    await page.waitForTimeout(50);
  }
  throw new Error(`never: ${what}`);
}
const stored = () => page.evaluate(() => window.localStorage.getItem('ZORVA/ZORVA Highscore'));
const kept = () => page.evaluate(() => window.zorvaRecordings.list());

// Loads `url` and waits for the page to settle on the build it runs (a
// new build taking over loads the page again by itself).
async function start(url, wanted) {
  await page.goto(url);
  for (let i = 0; i < 200; ++i) {
    try {
      if (await build() === wanted && await page.$('#overlay.ready')) return;
    } catch (e) {
      // the page was loading again
    }
    await page.waitForTimeout(50);
  }
  throw new Error(`the page never ran the ${wanted} build (it runs the ${await build()} one)`);
}

let failed = false;
try {
  // A plain load: nothing fails, and the browser could install the page.
  watchPage(page);
  await start(base, 'old');
  await page.waitForFunction(() => window.zorvaBoardPanel && window.zorvaBoardPanel.ready);
  await until(() => navigator.serviceWorker.getRegistration().then((r) =>
    r && r.active && r.active.state === 'activated'), 'the worker is active');
  await page.waitForTimeout(500);
  assert.deepEqual(noise, [], 'a plain load leaves a clean console');
  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest parses cleanly');
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.display, 'fullscreen');
  assert.equal(parsed.orientation, 'landscape');
  const icons = await page.evaluate((list) => Promise.all(list.map((i) => new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve(`${img.naturalWidth}x${img.naturalHeight}`);
    img.onerror = () => resolve('unreadable');
    img.src = new URL(i.src, document.querySelector('link[rel=manifest]').href).href;
  }))), parsed.icons);
  assert.deepEqual(icons, parsed.icons.map((i) => i.sizes), 'every icon is the size it says');
  assert.ok(icons.includes('192x192') && icons.includes('512x512'), 'the sizes installers want');
  const installable = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installable.installabilityErrors, [], 'installable');
  await cdp.detach();
  assert.deepEqual(noise, [], 'nothing failed while the page was inspected');
  assert.deepEqual(errors, []);
  console.log('plain load: clean console, installable, worker active');

  // Offline: the page loads from the worker's cache and plays a round.
  await stopServer();
  await start(base + '?test', 'old');
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker serves the page');
  await startRound(page);
  await frames(60);
  assert.equal(await page.evaluate(() => window.zorvaControls.flow()), 1, 'a round offline');
  await frames(7600);
  assert.equal(await page.evaluate(() => window.zorvaControls.flow()), 2, 'the round ended: the name');
  const savedGame = page.evaluate(() => new Promise((resolve) =>
    window.addEventListener('zorva-recording-kept', (e) => resolve(e.detail.id), { once: true })));
  await page.keyboard.type('Offline');
  await page.keyboard.press('Enter');
  await frames(60);
  await savedGame;
  const highscore = await stored();
  assert.ok(highscore && highscore.startsWith('OFFLINE\0'), `the highscore is kept: ${JSON.stringify((highscore || '').slice(0, 10))}`);
  const games = await kept();
  assert.equal(games.length, 1);
  console.log('offline: loaded from the cache, a round played, its result and recording kept');

  // A new build on the same address, found while a game is on: it
  // installs and waits; the page plays on with the build it started.
  server = await serve(newBuild, listenOn);
  await page.evaluate(() => { window.stillThisPage = true; });
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await until(() => navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null),
              'the new build installed');
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => window.stillThisPage), true, 'no reload during a game');
  assert.ok(await frames(100), 'the game plays on');
  await page.waitForTimeout(300);
  assert.equal(await build(), 'old');
  assert.ok(await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) =>
    r.waiting !== null && navigator.serviceWorker.controller === r.active)),
            'the new build still waits: the old one serves the game');
  const cachesNow = await page.evaluate(() => caches.keys());
  assert.equal(cachesNow.length, 2, `both builds are kept while the old one runs: ${cachesNow}`);

  // The game ends and Play again is the next start: one click opens the
  // game, on the new build when it took over before the game began (the
  // page then loads once more and still opens the game at once), else on
  // the old one, and then nothing loads the page again mid-game.
  await page.keyboard.press('End');
  await frames(10);
  assert.ok(await page.evaluate(() => window.zorvaTest.ended), 'End ended the game');
  await page.click('#again');
  let opened = null;
  for (let i = 0; i < 200 && !opened; ++i) {
    await page.waitForTimeout(50);
    try {
      opened = await page.evaluate(() => {
        if (!window.zorvaTest || !document.getElementById('overlay').hidden ||
            document.getElementById('stage').hidden || !navigator.serviceWorker.controller) return null;
        window.openedHere = true;
        const m = document.querySelector('meta[name="zorva-build"]');
        return m ? m.content : 'old';
      });
    } catch (e) {
      // the page was loading again
    }
  }
  assert.ok(opened, 'one click on Play again opened the game');
  assert.ok(await frames(100), 'the game runs');
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => window.openedHere), true, 'no reload once the game is on');
  assert.equal(await build(), opened);
  console.log(`Play again: the game opened at once on the ${opened} build`);

  // The next start: the new build takes over before a game begins.
  await page.close();
  page = await context.newPage();
  watchPage(page);
  await start(base + '?test', 'new');
  assert.equal((await page.evaluate(() => caches.keys())).length, 1, 'the old build\'s cache is gone');
  assert.equal(await stored(), highscore, 'the highscores stay across the update');
  // The games ended since (by End, and the one Play again opened) are kept
  // beside it.
  assert.deepEqual((await kept()).filter((g) => g.id === games[0].id).map((g) => g.name), ['OFFLINE'],
                   'the kept games stay');

  // And the new build plays offline too.
  await stopServer();
  await start(base + '?test', 'new');
  await startRound(page);
  assert.ok(await frames(100));
  assert.equal(await page.evaluate(() => window.zorvaControls.flow()), 1, 'the new build plays offline');
  assert.deepEqual(errors, []);
  assert.deepEqual(noise, [], 'offline and through the update, nothing failed either');
  console.log('update: replaced at the next start, games and highscores kept; offline again');
  console.log('offline test passed');
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
} finally {
  await context.close();
  if (server) server.close();
  if (!failed) fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);

// A controller-only player on the page in headless Chromium: the Gamepad
// API is scripted (navigator.getGamepads returns a pad the test moves), the
// page in test mode on its virtual clock. A opens the start overlay, START
// is picked from the menu by the stick and the D-pad, a round is played
// with a pull-out and plug-in half way, the stick is still held up when
// the name entry opens (and picks nothing until centred), the name is
// picked letter by letter, and Back held ends the game; the stored table
// holds the picked name. Then the end page by controller alone: the focus
// moves from Play again into the kept games (Watch, Download), B brings it
// back, A plays again (the game opens at once); on the start page a kept
// game is watched, B closes the watch, B lets go of a game chosen to
// watch, and Start opens the game.
//
// usage: node gamepad_test.mjs DIST CHROMIUM NODE_MODULES
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [distArg, chromiumPath, nodeModules] = process.argv.slice(2);
const dist = path.resolve(distArg);
const here = path.dirname(fileURLToPath(import.meta.url));
const { startServer, launch } = await import(path.join(here, 'page_lib.mjs'));

const [server, listenOn] = await startServer(path.join(dist, 'web'), 18900);
const browser = await launch(nodeModules, chromiumPath);

let failed = false;
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
  // The scripted controller, in the standard layout.
  await context.addInitScript(() => {
    const pad = {
      id: 'scripted pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
      axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    let plugged = true;
    Object.defineProperty(Navigator.prototype, 'getGamepads', {
      configurable: true,
      value: () => [plugged ? pad : null, null, null, null],
    });
    window.scriptedPad = {
      button: (i, value) => { pad.buttons[i] = { pressed: value > 0.5, touched: value > 0, value }; },
      axis: (i, v) => { pad.axes[i] = v; },
      plug: (on) => { plugged = on; },
    };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`http://127.0.0.1:${listenOn}/?test`);
  await page.waitForSelector('#overlay.ready');
  const frames = (n) => page.evaluate((count) => window.zorvaTest.frames(count), n);
  const flow = () => page.evaluate(() => window.zorvaControls.flow());
  const button = (i, v) => page.evaluate(([b, value]) => window.scriptedPad.button(b, value), [i, v]);
  const axis = (i, v) => page.evaluate(([a, value]) => window.scriptedPad.axis(a, value), [i, v]);
  const tap = async (i) => { await button(i, 1); await frames(3); await button(i, 0); await frames(3); };
  const A = 0, B = 1, X = 2, BACK = 8, START = 9, UP = 12, DOWN = 13, LT = 6, RT = 7;

  // The page's screens read the controller in real time: each change is
  // held long enough for them to see it.
  const settle = () => page.waitForTimeout(200);
  const navTap = async (i) => { await button(i, 1); await settle(); await button(i, 0); await settle(); };
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    const style = getComputedStyle(e);
    return {
      text: e.textContent.trim().slice(0, 40), id: e.id, inKept: !!e.closest('#kept'),
      play: e.classList.contains('play'), ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
    };
  });
  // A controller seen on the start page (a browser shows one after its
  // first press) shows its focus on the overlay's action; A, let go,
  // opens the game.
  await button(X, 1);
  await settle();
  await button(X, 0);
  await settle();
  let f = await focused();
  assert.ok(f.play && f.ring, `the overlay's action has a visible focus: ${JSON.stringify(f)}`);
  await navTap(A);
  assert.ok(await page.evaluate(() => document.getElementById('overlay').hidden), 'A opened the game');
  assert.ok(await frames(700));
  assert.equal(await flow(), 0, 'the menu');
  // The stick to the bottom edge, then the D-pad up into START's band.
  await axis(1, 1);
  await frames(40);
  await axis(1, 0);
  for (let i = 0; i < 70; ++i) await tap(UP);
  await tap(A);
  await frames(60);
  assert.equal(await flow(), 1, 'START picked with the controller: a round');

  // The round: shots by A and the right trigger, reloads by B and the left
  // trigger, F1 by X; half way the controller is pulled out and comes back.
  for (let n = 0; n < 40; ++n) {
    await axis(n % 2, (n >> 2) % 2 ? -0.6 : 0.6);
    await frames(8);
    await axis(0, 0);
    await axis(1, 0);
    if (n % 3 === 2) { await button(RT, 1); await frames(3); await button(RT, 0); await frames(3); } else await tap(A);
    if (n % 5 === 4) { await tap(B); await button(LT, 1); await frames(3); await button(LT, 0); await frames(3); }
    if (n === 10) await tap(X);
    if (n === 20) {
      await page.evaluate(() => window.scriptedPad.plug(false));
      await frames(30);
      await page.evaluate(() => window.scriptedPad.plug(true));
    }
  }
  // Back tapped does not end the game.
  await tap(BACK);
  // The stick is held up to the round's end and on into the name entry:
  // held, it picks nothing; only once centred do up and down pick.
  await axis(1, -1);
  await frames(7500);
  assert.equal(await flow(), 2, 'the round ended: the game waits for a name');
  await frames(120);
  await axis(1, 0);
  await frames(3);
  for (const b of [UP, UP, A, DOWN, DOWN, DOWN, DOWN, START]) await tap(b);
  await frames(400);
  assert.equal(await flow(), 0, 'the entry ended');
  const stored = await page.evaluate(() => window.localStorage.getItem('ZORVA/ZORVA Highscore'));
  assert.ok(stored !== null && stored.startsWith('B9\0'), `the picked name is stored: ${JSON.stringify((stored || '').slice(0, 8))}`);
  // Back held: F12 after a second. The stick is held down as the game
  // ends, and moves nothing on the end page until let go.
  await axis(1, 1);
  await button(BACK, 1);
  await frames(30);
  assert.ok(!(await page.evaluate(() => window.zorvaTest.ended)), 'half a second of Back is not enough');
  await frames(60);
  assert.ok(await page.evaluate(() => window.zorvaTest.ended), 'Back held a second ended the game');

  // The end page: the focus starts on Play again; Back, still held from
  // ending the game, does nothing when let go.
  await page.waitForSelector('#ended #kept:not([hidden]) button');
  await button(BACK, 0);
  await page.waitForTimeout(700);
  assert.equal((await focused()).id, 'again', 'the stick held from the game moved nothing');
  await axis(1, 0);
  await settle();
  f = await focused();
  assert.ok(f.id === 'again' && f.ring, `Play again has the focus: ${JSON.stringify(f)}`);
  assert.equal(await page.evaluate(() => document.getElementById('ended').hidden), false);
  const RIGHT = 15, LEFT = 14;
  await navTap(DOWN);
  f = await focused();
  assert.ok(f.inKept && f.text === 'Watch' && f.ring, `down reaches the kept games: ${JSON.stringify(f)}`);
  await navTap(RIGHT);
  f = await focused();
  assert.ok(f.inKept && f.text === 'Download', `right reaches Download: ${JSON.stringify(f)}`);
  const downloaded = page.waitForEvent('download');
  await navTap(A);
  const file = await downloaded;
  assert.match(file.suggestedFilename(), /^zorva-\d{8}-\d{6}\.rec$/);
  await navTap(LEFT);
  assert.equal((await focused()).text, 'Watch');
  await navTap(B);
  assert.equal((await focused()).id, 'again', 'B brings the focus back to Play again');
  // The stick moves the focus too.
  await axis(1, 0.9);
  await settle();
  await axis(1, 0);
  await settle();
  assert.equal((await focused()).text, 'Watch', 'the stick moved the focus down');
  await navTap(UP);
  assert.equal((await focused()).id, 'again');
  // A on Play again: the page loads again and the game opens at once, the
  // kept games still listed.
  const reloaded = page.waitForNavigation();
  await navTap(A);
  await reloaded;
  await page.waitForFunction(() => window.zorvaTest && window.zorvaTest.frames &&
                                   document.getElementById('overlay').hidden &&
                                   !document.getElementById('stage').hidden);
  assert.ok(await frames(700), 'Play again: the game runs');
  assert.equal(await flow(), 0, 'Play again: the menu');
  assert.ok(await page.evaluate(() => window.zorvaRecordings.list().then((l) => l.length > 0)),
            'the kept games stay after Play again');

  // The start page, loaded afresh.
  await page.goto(`http://127.0.0.1:${listenOn}/?test`);
  await page.waitForSelector('#overlay.ready');
  await page.waitForSelector('#overlay #kept:not([hidden]) button');

  // The start page again: down into its list of kept games, A watches
  // one, B closes the watch and returns to the start page.
  await navTap(DOWN);
  f = await focused();
  assert.ok(f.inKept && f.text === 'Watch' && f.ring, `the start page's kept games: ${JSON.stringify(f)}`);
  await navTap(A);
  await page.waitForFunction(() => window.zorvaWatch && window.zorvaWatch.state === 'playing');
  await frames(30);
  const back = page.waitForNavigation();
  await button(B, 1);
  await settle();
  await button(B, 0);
  await settle();
  await frames(5);
  await back;
  await page.waitForSelector('#overlay.ready');
  assert.equal(await page.evaluate(() => window.location.search), '?test', 'back on the plain start page');
  // A kept game chosen to watch (the end page's Watch leads there): B lets
  // it go, back to the plain start page.
  const id = await page.evaluate(() => window.zorvaRecordings.list().then((l) => l[0].id));
  await page.goto(`http://127.0.0.1:${listenOn}/?kept=${id}&test`);
  await page.waitForSelector('#overlay.ready');
  assert.match(await page.textContent('#overlay .play'), /watch the recording/);
  const letGo = page.waitForNavigation();
  await navTap(B);
  await letGo;
  await page.waitForSelector('#overlay.ready');
  assert.equal(await page.evaluate(() => window.location.search), '?test', 'B let the recording go');
  // Start opens the game from anywhere on the start page.
  await navTap(DOWN);
  await navTap(START);
  assert.ok(await page.evaluate(() => document.getElementById('overlay').hidden), 'Start opened the game');
  assert.ok(await frames(10));
  assert.deepEqual(errors, []);
  console.log('gamepad test passed');
  await context.close();
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);

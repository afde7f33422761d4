// A controller-only player on the page in headless Chromium: the Gamepad
// API is scripted (navigator.getGamepads returns a pad the test moves), the
// page in test mode on its virtual clock. START is picked from the menu by
// the stick and the D-pad, a round is played with a pull-out and plug-in
// half way, the name is picked letter by letter, and Back held ends the
// game; the stored table holds the picked name.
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

  await page.click('#overlay');  // the page is opened as any player opens it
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
  await frames(7500);
  assert.equal(await flow(), 2, 'the round ended: the game waits for a name');
  for (const b of [UP, UP, A, DOWN, DOWN, DOWN, DOWN, START]) await tap(b);
  await frames(400);
  assert.equal(await flow(), 0, 'the entry ended');
  const stored = await page.evaluate(() => window.localStorage.getItem('ZORVA/ZORVA Highscore'));
  assert.ok(stored !== null && stored.startsWith('B9\0'), `the picked name is stored: ${JSON.stringify((stored || '').slice(0, 8))}`);
  // Back held: F12 after a second.
  await button(BACK, 1);
  await frames(30);
  assert.ok(!(await page.evaluate(() => window.zorvaTest.ended)), 'half a second of Back is not enough');
  await frames(60);
  assert.ok(await page.evaluate(() => window.zorvaTest.ended), 'Back held a second ended the game');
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

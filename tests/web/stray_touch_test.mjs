// Stray touches on an upright phone in headless Chromium, touch events only
// (CDP Input.dispatchTouchEvent): a tap just below START asks before it
// ends anything; a pinch over the bar and a swipe off a key press nothing;
// Esc in a round and F12 ask; the bar's Full screen key takes the page full
// screen, and there Escape is the browser's, not the game's; a confirmed
// ENDE ends the game, and one tap on the end page starts it again with the
// highscore, options and kept games as they were. A pinch and a scroll
// over the picture leave no error in the console. Then a desktop window:
// the Full screen button lies beside the picture. The console stays free
// of errors.
//
// usage: node stray_touch_test.mjs DIST CHROMIUM NODE_MODULES
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [distArg, chromiumPath, nodeModules] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const { startServer, launch, collectErrors, collectConsoleErrors, openTouchPage } =
  await import(path.join(here, 'page_lib.mjs'));

const [server, listenOn] = await startServer(path.resolve(distArg, 'web'), 18800);
const browser = await launch(nodeModules, chromiumPath, null);
const settle = () => new Promise((r) => setTimeout(r, 350));  // the question's buttons answer after a moment

async function phone() {
  const opened = await openTouchPage(browser, { width: 390, height: 844 }, 3,
                                     `http://127.0.0.1:${listenOn}/?test`);
  const { context, page, errors, touch } = opened;
  let { cdp } = opened;  // a new session after the page is loaded again

  const frames = (n) => page.evaluate((count) => window.zorvaTest.frames(count), n);
  const flow = () => page.evaluate(() => window.zorvaControls.flow());
  const asking = () => page.evaluate(() => window.zorvaControls.asking());
  const ended = () => page.evaluate(() => window.zorvaTest.ended);
  const centre = (selector) => page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }, selector);
  const tapAt = async ([x, y]) => { await touch('touchStart', [[x, y, 1]]); await touch('touchEnd', []); };
  const tap = async (selector) => tapAt(await centre(selector));
  const game = (gx, gy) => page.evaluate(([x, y]) => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return [c.left + (x + 0.5) * c.width / 640, c.top + (y + 0.5) * c.height / 480];
  }, [gx, gy]);
  const key = (code) => `#bar [data-key="${code}"]`;

  await tap('#overlay');
  await page.waitForFunction(() => document.getElementById('overlay').hidden);
  assert.ok(await frames(700), 'the intro runs to the menu');

  // A tap 30 CSS pixels below START's middle lies in ENDE's band: it asks.
  const start = await game(320, 405);
  await tapAt([start[0], start[1] + 30]);
  assert.ok(await frames(20), 'the tap below START ends nothing');
  assert.match(await asking(), /End ZORVA/, 'the tap below START asks first');
  await settle();
  await tap('#ask-no');
  assert.equal(await asking(), null, 'Keep playing answers the question');
  assert.ok(await frames(20), 'the game plays on after Keep playing');

  // START: a round. A pinch that starts over F8 and F2, and a second finger
  // that joins one on F8, press nothing (F8 would leave the round for the
  // intro, F2 turn the sound off).
  await tapAt(start);
  await frames(200);
  assert.equal(await flow(), 1, 'START starts a round');
  const f8 = await centre(key(119));
  const f2 = await centre(key(113));
  await touch('touchStart', [[f8[0], f8[1], 1], [f2[0], f2[1], 2]]);
  await touch('touchMove', [[f8[0] - 20, f8[1] - 20, 1], [f2[0] + 20, f2[1] + 20, 2]]);
  await touch('touchEnd', []);
  await touch('touchStart', [[f8[0], f8[1], 1]]);
  await touch('touchStart', [[f8[0], f8[1], 1], [f2[0], f2[1], 2]]);
  await touch('touchEnd', []);
  await frames(5);
  assert.equal(await flow(), 1, 'a pinch over the bar presses no key');

  // A swipe that starts on F8 and moves off it onto the picture.
  const middle = await game(320, 240);
  await touch('touchStart', [[f8[0], f8[1], 1]]);
  for (let k = 1; k <= 4; ++k)
    await touch('touchMove', [[f8[0] + (middle[0] - f8[0]) * k / 4, f8[1] + (middle[1] - f8[1]) * k / 4, 1]]);
  await touch('touchEnd', []);
  await frames(5);
  assert.equal(await flow(), 1, 'a swipe off F8 presses it not');

  // Drags that begin on the screen's very edge (which the browser will not
  // let the page cancel), then a pinch and a scroll over the picture as the
  // browser makes them: the game's to take, and the console shows no
  // complaint of a refused cancel.
  for (let k = 0; k < 4; ++k) {
    await touch('touchStart', [[390, middle[1] - 40 + k * 20, 1]]);
    await touch('touchMove', [[370, middle[1] - 20 + k * 20, 1]]);
    await touch('touchEnd', []);
  }
  await cdp.send('Input.synthesizePinchGesture',
                 { x: middle[0], y: middle[1], scaleFactor: 2, gestureSourceType: 'touch' });
  await cdp.send('Input.synthesizeScrollGesture',
                 { x: middle[0], y: middle[1], yDistance: -200, gestureSourceType: 'touch' });
  await frames(5);
  assert.equal(await flow(), 1, 'the round plays on through the gestures');

  // The bar's Full screen key: full screen, and the key gone while it lasts.
  // There the Escape key leaves full screen, never the round.
  assert.ok(await page.isVisible('#fullscreen'), 'Full screen is offered');
  await tap('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.waitForSelector('#fullscreen', { state: 'hidden' });
  await page.keyboard.press('Escape');
  await frames(5);
  assert.equal(await flow(), 1, 'Escape in full screen leaves no round');
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForSelector('#fullscreen', { state: 'visible' });

  // Esc from the bar asks; Keep playing keeps the round, yes leaves it.
  await tap(key(27));
  await frames(5);
  assert.equal(await flow(), 1, 'Esc alone leaves no round');
  assert.match(await asking(), /Leave this round/);
  await settle();
  await tap('#ask-no');
  await frames(5);
  assert.equal(await flow(), 1, 'Keep playing keeps the round');
  await tap(key(27));
  assert.match(await asking(), /Leave this round/);
  await settle();
  await tap('#ask-yes');
  await frames(5);
  assert.equal(await flow(), 0, 'Esc, confirmed, leaves the round for the menu');

  // F12 asks; the answer comes only after a moment (a double tap's second
  // tap on the button does not answer it), and a tap beside the box is no.
  await tap(key(123));
  await tap('#ask-yes');
  await frames(5);
  assert.ok(!(await ended()), 'a tap at once on the question answers nothing');
  await settle();
  await tapAt([5, 5]);
  await frames(5);
  assert.equal(await asking(), null, 'a tap beside the box answers no');
  assert.ok(!(await ended()), 'F12 unconfirmed ends nothing');

  // ENDE, confirmed, ends the game.
  await tapAt(await game(320, 465));
  await frames(5);
  assert.ok(!(await ended()), 'ENDE alone ends nothing');
  await settle();
  await tap('#ask-yes');
  await frames(10);
  assert.ok(await ended(), 'ENDE, confirmed, ends the game');

  // One tap on the end page plays again, the files and kept games as they were.
  await page.waitForFunction(() => window.zorvaRecordings && document.getElementById('ended').checkVisibility());
  const before = await page.evaluate(async () => ({
    files: [localStorage.getItem('ZORVA/ZORVA Highscore'), localStorage.getItem('ZORVA/ZORVA Optionen')],
    kept: (await window.zorvaRecordings.list()).map((g) => g.id),
  }));
  assert.ok(before.files[1] !== null && before.kept.length === 1, 'the options and the ended game are kept');
  await Promise.all([page.waitForEvent('load'), tapAt([195, 100])]);
  cdp = await context.newCDPSession(page);
  await collectConsoleErrors(cdp, errors);
  await page.waitForFunction(() => document.getElementById('overlay').hidden && window.zorvaTest);
  assert.ok(await frames(700), 'the game runs again');
  assert.ok(!(await ended()));
  const after = await page.evaluate(async () => ({
    files: [localStorage.getItem('ZORVA/ZORVA Highscore'), localStorage.getItem('ZORVA/ZORVA Optionen')],
    kept: (await window.zorvaRecordings.list()).map((g) => g.id),
  }));
  assert.deepEqual(after, before, 'the files and the kept games are untouched');

  assert.deepEqual(errors, []);
  await context.close();
  console.log('phone: stray touches asked or pressed nothing; ENDE confirmed ended, one tap played again');
}

// A desktop window: the Full screen button shows beside the picture, the
// picture making room for it, and takes the page full screen.
async function desktop() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
  const page = await context.newPage();
  const errors = [];
  collectErrors(page, errors);
  await collectConsoleErrors(await context.newCDPSession(page), errors);
  await page.goto(`http://127.0.0.1:${listenOn}/?test`);
  await page.waitForSelector('#overlay.ready');
  await page.click('#overlay');
  await page.evaluate(() => window.zorvaTest.frames(10));
  const boxes = () => page.evaluate(() => ['#canvas', '#fullscreen'].map((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];
  }));
  const [c, b] = await boxes();
  assert.ok(await page.isVisible('#fullscreen'), 'the desktop offers full screen');
  assert.ok(b[0] >= 0 && b[1] >= 0 && b[2] <= 1280 && b[3] <= 960, `the button at ${b} lies in the window`);
  assert.ok(b[0] >= c[2] || b[1] >= c[3], `the button at ${b} lies beside the picture at ${c}`);
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.waitForSelector('#fullscreen', { state: 'hidden' });
  assert.deepEqual((await boxes())[0], [0, 0, 1280, 960], 'full screen, the picture takes the whole window');
  assert.deepEqual(errors, []);
  await context.close();
  console.log('desktop: full screen offered beside the picture');
}

let failed = false;
try {
  await phone();
  await desktop();
  console.log('stray touch test passed');
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);

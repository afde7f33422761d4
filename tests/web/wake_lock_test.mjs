// The page in headless Chromium, played for real (the page's own clock, no
// test mode) on a phone-sized touch screen: the first tap asks for full
// screen, a round keeps the screen awake with a real wake lock (the
// permission granted through the DevTools protocol), the Escape key there
// is the browser's and leaves no round, and leaving the round from the bar
// lets the lock go. With the permission denied the round plays on without
// a lock.
//
// usage: node wake_lock_test.mjs DIST CHROMIUM NODE_MODULES
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [distArg, chromiumPath, nodeModules] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const { serve } = await import(path.join(here, '..', '..', 'tools', 'serve-web.mjs'));
const { launch } = await import(path.join(here, 'page_lib.mjs'));

const server = await serve(path.resolve(distArg, 'web'), 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launch(nodeModules, chromiumPath);
const browserCdp = await browser.newBrowserCDPSession();

// Polls `probe` in the page until it returns true; fails naming `what`.
async function until(page, probe, what, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await page.evaluate(probe)) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail(`${what} within ${seconds} s`);
}

async function play(permission) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  // The permission for this page's own browser context.
  const { targetInfo } = await cdp.send('Target.getTargetInfo');
  await browserCdp.send('Browser.setPermission', {
    permission: { name: 'screen-wake-lock' }, setting: permission, origin,
    browserContextId: targetInfo.browserContextId,
  });
  await page.goto(origin + '/');
  await page.waitForSelector('#overlay.ready');
  const tapAt = async (x, y) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const centre = (selector) => page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }, selector);
  const screenAt = (x, y) => page.evaluate(([gx, gy]) => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return [c.left + (gx + 0.5) * c.width / 640, c.top + (gy + 0.5) * c.height / 480];
  }, [x, y]);

  assert.equal(await page.evaluate(() => document.fullscreenElement), null, 'not full screen before the tap');
  await tapAt(...await centre('#overlay'));
  await until(page, () => document.fullscreenElement === document.documentElement,
              'the first tap asks for full screen', 5);

  // The intro, then START: a round.
  await new Promise((r) => setTimeout(r, 11500));
  assert.equal(await page.evaluate(() => window.zorvaControls.flow()), 0, 'the menu before START');
  assert.ok(!(await page.evaluate(() => window.zorvaControls.wakeLocked())), 'no lock in the menu');
  await tapAt(...await screenAt(320, 405));
  await until(page, () => window.zorvaControls.flow() === 1, 'a round starts', 10);
  if (permission === 'granted') {
    await until(page, () => window.zorvaControls.wakeLocked(), 'the round holds a wake lock', 5);
  } else {
    await new Promise((r) => setTimeout(r, 1000));
    assert.ok(!(await page.evaluate(() => window.zorvaControls.wakeLocked())), 'no lock when denied');
  }

  // Past the lead-in (Escape leaves only a round in play), still locked.
  // In full screen the Escape key is the browser's: the round goes on.
  // Then Esc from the bar, confirmed, leaves the round and the lock goes.
  await new Promise((r) => setTimeout(r, 4000));
  assert.equal(await page.evaluate(() => window.zorvaControls.wakeLocked()), permission === 'granted',
               'the lock is held through the round');
  assert.ok(await page.evaluate(() => document.fullscreenElement !== null), 'still full screen');
  await page.keyboard.press('Escape');
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(await page.evaluate(() => window.zorvaControls.flow()), 1, 'Escape in full screen leaves no round');
  await tapAt(...await centre('#bar [data-key="27"]'));
  await until(page, () => window.zorvaControls.asking() !== null, 'Esc asks first', 5);
  await new Promise((r) => setTimeout(r, 400));
  await tapAt(...await centre('#ask-yes'));
  await until(page, () => window.zorvaControls.flow() !== 1, 'Esc, confirmed, leaves the round', 5);
  await until(page, () => !window.zorvaControls.wakeLocked(), 'the lock is let go after the round', 5);
  assert.deepEqual(errors, []);
  await context.close();
  console.log(`wake lock ${permission}: full screen on the first tap; ` +
              (permission === 'granted' ? 'locked in the round, let go after' : 'the round played without one'));
}

let failed = false;
try {
  await play('granted');
  await play('denied');
  console.log('wake lock test passed');
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);

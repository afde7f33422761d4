// What the browser tests share: playwright-core from the given folder, the
// page served on the first free number of a range, Chromium started the
// same way, and the page's errors collected.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { serve } = await import(path.join(here, '..', '..', 'tools', 'serve-web.mjs'));

export function playwright(nodeModules) {
  return createRequire(path.join(path.resolve(nodeModules), 'x.js'))('playwright-core');
}

// Serves `dir` on the first free number from `first` on, so parallel runs
// do not collide. Returns [server, number].
export async function startServer(dir, first) {
  for (let n = first; ; ++n) {
    try {
      return [await serve(dir, n), n];
    } catch (e) {
      if (e.code !== 'EADDRINUSE' || n > first + 300) throw e;
    }
  }
}

export const chromiumArgs = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required',
];

// Chromium with a profile folder of its own (kept across reloads) when
// `profile` is given, else without one.
export async function launch(nodeModules, chromiumPath, profile, options = {}) {
  const { chromium } = playwright(nodeModules);
  const common = { executablePath: chromiumPath, headless: true, args: chromiumArgs };
  if (profile) return chromium.launchPersistentContext(profile, { ...common, ...options });
  return chromium.launch(common);
}

// Uncaught errors of the page go to `errors`.
export function collectErrors(page, errors) {
  page.removeAllListeners('pageerror');
  page.on('pageerror', (e) => errors.push(e.message));
}

// Every error the page's console shows goes to `errors`: the page's own
// console.error calls and what the browser itself logs there, such as a
// refused attempt to cancel an event. `cdp` is a CDP session of the page.
export async function collectConsoleErrors(cdp, errors) {
  cdp.on('Runtime.consoleAPICalled', (e) => {
    if (e.type === 'error') errors.push(e.args.map((a) => a.value ?? a.description ?? '').join(' '));
  });
  cdp.on('Log.entryAdded', (e) => {
    if (e.entry.level === 'error') errors.push(e.entry.text + (e.entry.url ? ' (' + e.entry.url + ')' : ''));
  });
  cdp.on('Runtime.exceptionThrown', (e) => errors.push(e.exceptionDetails.text));
  await cdp.send('Runtime.enable');
  await cdp.send('Log.enable');
}

// Chromium with a profile of its own in `work`, a desktop-sized window, and
// its one page, the page's errors collected.
export async function launchPage(nodeModules, chromiumPath, work) {
  const context = await launch(nodeModules, chromiumPath, path.join(work, 'profile'),
                               { viewport: { width: 1280, height: 960 } });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  collectErrors(page, errors);
  return { context, page, errors };
}

// Clicks the game's picture at the game's own coordinates, wherever the
// page placed and scaled it.
export async function clickGame(page, x, y) {
  const r = await page.$eval('#canvas', (c) => {
    const b = c.getBoundingClientRect();
    return [b.left, b.top, b.width / 640, b.height / 480];
  });
  await page.mouse.click(Math.round(r[0] + (x + 0.5) * r[2]), Math.round(r[1] + (y + 0.5) * r[3]));
}

// In test mode: opens the game (its overlay), runs the intro to the menu
// and clicks START.
export async function startRound(page) {
  await page.click('#overlay');
  await page.evaluate(() => window.zorvaTest.frames(700));
  await clickGame(page, 320, 405);
}

// How far two 640 x 480 RGBA frames lie apart: the bytes that differ, and
// the box [x0, y0, x1, y1] around them (null when none do).
export function framesApart(want, got) {
  let differ = 0;
  let box = null;
  for (let i = 0; i < want.length; ++i) {
    if (want[i] === got[i]) continue;
    ++differ;
    const x = (i >> 2) % 640, y = Math.floor((i >> 2) / 640);
    box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)]
              : [x, y, x, y];
  }
  return { differ, box };
}

// The page at `url` in a new touch-only mobile context of `browser`
// (viewport, device scale), once its overlay is ready: the page, its CDP
// session, its errors (uncaught and console) and `touch(type, [[x, y,
// id], ...])`, which sends touch events only.
export async function openTouchPage(browser, viewport, scale, url) {
  const context = await browser.newContext({
    viewport, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  collectErrors(page, errors);
  const cdp = await context.newCDPSession(page);
  await collectConsoleErrors(cdp, errors);
  await page.goto(url);
  await page.waitForSelector('#overlay.ready');
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
  return { context, page, cdp, errors, touch };
}

// End-to-end test of the page in headless Chromium, in test mode (?test:
// virtual clock, turns paced by a timer) with input through the browser's
// own mouse and keyboard. Every frame compared is checked pixel for pixel
// against the native headless driver's frame of the same moment, and the
// stored files against the files the driver leaves.
//
// usage: node page_test.mjs DIST NATIVE_DRIVER CHROMIUM NODE_MODULES [SHOTS_DIR]
//   DIST: output of tools/build-web.sh (web/ and web-driver/)
//   NODE_MODULES: a folder holding playwright-core
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [distArg, driverArg, chromiumPath, nodeModules, shotsArg] = process.argv.slice(2);
const dist = path.resolve(distArg);
const nativeDriver = path.resolve(driverArg);
const here = path.dirname(fileURLToPath(import.meta.url));
const { startServer, launch, collectErrors, framesApart } = await import(path.join(here, 'page_lib.mjs'));
const wasmDriver = path.join(dist, 'web-driver', 'zorva-headless.js');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zorva-page-'));
const shots = shotsArg || path.join(work, 'shots');
fs.mkdirSync(shots, { recursive: true });

// --- the drivers -----------------------------------------------------------
function runDriver(command, args, script, dir) {
  fs.mkdirSync(dir, { recursive: true });
  return execFileSync(command, args, { input: script, cwd: dir, maxBuffer: 1 << 28 })
    .toString().trim().split('\n').filter(Boolean).map((l) => JSON.parse(l));
}
const native = (script, dir) => runDriver(nativeDriver, [], script, dir);
const wasm = (script, dir) => runDriver(process.execPath, [wasmDriver], script, dir);

// An 8-bit BMP of the driver as RGBA rows, top row first.
function bmpRgba(file) {
  const b = fs.readFileSync(file);
  const offset = b.readUInt32LE(10), info = b.readUInt32LE(14);
  const w = b.readInt32LE(18), hSigned = b.readInt32LE(22), bpp = b.readUInt16LE(28);
  assert.equal(bpp, 8, `${file}: 8 bits per pixel`);
  const h = Math.abs(hSigned), stride = (w + 3) & ~3, pal = 14 + info;
  const out = new Uint8Array(w * h * 4);
  for (let y = 0; y < h; ++y) {
    const row = hSigned > 0 ? h - 1 - y : y;
    for (let x = 0; x < w; ++x) {
      const i = b[offset + row * stride + x], o = (y * w + x) * 4;
      out[o] = b[pal + i * 4 + 2]; out[o + 1] = b[pal + i * 4 + 1]; out[o + 2] = b[pal + i * 4];
      out[o + 3] = 255;
    }
  }
  return out;
}

// --- the page --------------------------------------------------------------
const [server, listenOn] = await startServer(path.join(dist, 'web'), 18100);
const base = `http://127.0.0.1:${listenOn}/`;
const profile = path.join(work, 'profile');
const browser = await launch(nodeModules, chromiumPath, profile, { viewport: { width: 1280, height: 960 } });
const errors = [];
let page;

async function open(query) {
  page = browser.pages()[0] || await browser.newPage();
  collectErrors(page, errors);
  await page.goto(base + query);
  await page.waitForSelector('#overlay.ready');
}

const frames = (n) => page.evaluate((count) => window.zorvaTest.frames(count), n);

// A screen position as the window position inside the letterboxed canvas:
// the whole window pixel nearest the screen pixel's centre (mouse events
// reach the game in whole pixels), which lies on that screen pixel at any
// scale above 1.
async function at(x, y) {
  const r = await page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return { left: c.left, top: c.top, width: c.width, height: c.height };
  });
  return [Math.round(r.left + (x + 0.5) * r.width / 640), Math.round(r.top + (y + 0.5) * r.height / 480)];
}
async function click(x, y, button = 'left') {
  const [px, py] = await at(x, y);
  await page.mouse.move(px, py);
  await page.mouse.down({ button });
  await page.mouse.up({ button });
}

async function sameFrame(bmpFile, name) {
  const want = bmpRgba(bmpFile);
  const got = await page.evaluate(() => window.zorvaTest.pixels());
  const { differ, box } = framesApart(want, got);
  if (box) console.log(`${name}: differences within x ${box[0]}..${box[2]}, y ${box[1]}..${box[3]}`);
  await page.screenshot({ path: path.join(shots, name + '.png') });
  assert.equal(differ, 0, `${name}: ${differ} colour bytes differ from the driver's frame`);
  console.log(`${name}: identical to the driver's frame (${shots}/${name}.png)`);
}

async function stored(name) {
  const text = await page.evaluate((n) => window.localStorage.getItem('ZORVA/' + n), name);
  return text === null ? null : Buffer.from([...text].map((c) => c.charCodeAt(0)));
}

let failed = false;
try {
  // The overlay, then the intro to the menu.
  await open('?test');
  const overlayText = await page.textContent('#overlay');
  for (const key of ['Insert', 'Home', 'End', 'Delete', 'right trigger', 'Back held'])
    assert.ok(overlayText.includes(key), `overlay names ${key}`);
  await page.screenshot({ path: path.join(shots, 'overlay.png') });
  await page.click('#overlay');
  const menuDir = path.join(work, 'menu');
  native('frames 700\nshot menu.bmp\n', menuDir);
  assert.ok(await frames(700));
  await sameFrame(path.join(menuDir, 'menu.bmp'), 'menu');
  assert.ok(!(await page.isVisible('#bar')), 'no touch bar without a touch screen');

  // The round: each shot aimed at a figure the wasm driver (the page's own
  // code) shows at that moment of the same script.
  let script = 'frames 700\nmove 320 405\nclick 320 405\nframes 130\n';
  await click(320, 405);
  await frames(130);
  const aim = [12, 7, 1];
  for (let k = 0; k < 9; ++k) {
    const lines = wasm(script + 'objects\n', path.join(work, 'plan'));
    const figures = lines.at(-1).objects.filter((o) => o.kind === 0 && o.y > 60 && o.y < 440);
    const step = figures.length
      ? [Math.trunc(figures[0].x), Math.trunc(figures[0].y) - aim[k % 3]] : [320, 240];
    // Each shot, then one shell loaded again.
    script += `move ${step[0]} ${step[1]}\nclick ${step[0]} ${step[1]}\nframes 12\n` +
              `move ${step[0]} ${step[1]}\nrclick ${step[0]} ${step[1]}\nframes 12\n`;
    await click(step[0], step[1]);
    await frames(12);
    await click(step[0], step[1], 'right');
    await frames(12);
    if (k === 4) {
      // Insert stands for F1: the next crosshair.
      script += 'key F1\nframes 5\n';
      await page.keyboard.press('Insert');
      await frames(5);
      const shotDir = path.join(work, 'round-shot');
      native(script + 'shot round.bmp\n', shotDir);
      await sameFrame(path.join(shotDir, 'round.bmp'), 'round');
    }
  }
  script += 'state\n';
  const roundDir = path.join(work, 'round');
  const roundState = native(script, roundDir).at(-1);
  assert.ok(roundState.hits > 0, `the aimed shots hit (${roundState.hits} hits)`);
  console.log(`round: ${roundState.hits} hits, ${roundState.score} points`);

  // The round runs out; the name typed; the list.
  script += 'frames 7500\nstate\ntype Web Probe\nkey RETURN\nframes 400\nshot list.bmp\nkey F12\nframes 10\n';
  const endDir = path.join(work, 'end');
  const endLines = native(script, endDir);
  assert.equal(endLines.filter((l) => 'state' in l).at(-1).state, 2, 'the driver waits for a name');
  await frames(7500);
  await page.keyboard.type('Web Probe');
  await page.keyboard.press('Enter');
  await frames(400);
  await sameFrame(path.join(endDir, 'list.bmp'), 'list');
  // The result is stored as it enters the table, and the options when the
  // page is left: a closed tab runs no exit handler.
  assert.ok((await stored('ZORVA Highscore')).toString('latin1').startsWith('WEB PROBE'), 'row stored at once');
  await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
  const optionsOnHide = await stored('ZORVA Optionen');

  // End (the second key of F12) leaves the end page; the files are stored.
  await page.keyboard.press('End');
  await frames(10);
  assert.ok(await page.evaluate(() => window.zorvaTest.ended), 'the game ended');
  assert.ok(await page.isVisible('#ended'), 'the end page shows');
  await page.screenshot({ path: path.join(shots, 'ended.png') });
  assert.deepEqual(await stored('ZORVA Highscore'), fs.readFileSync(path.join(endDir, 'ZORVA Highscore')));
  assert.deepEqual(await stored('ZORVA Optionen'), fs.readFileSync(path.join(endDir, 'ZORVA Optionen')));
  assert.deepEqual(optionsOnHide, fs.readFileSync(path.join(endDir, 'ZORVA Optionen')), 'options stored on hide');
  console.log('ended: stored files identical to the driver\'s');

  // A new load with the same profile (and the audio fed by messages) shows
  // the stored row in the list chosen from the menu.
  await open('?test&audio=post');
  await page.click('#overlay');
  native('frames 700\nmove 320 420\nclick 320 420\nframes 60\nshot stored.bmp\n', endDir);
  await frames(700);
  await click(320, 420);
  await frames(60);
  await sameFrame(path.join(endDir, 'stored.bmp'), 'reloaded-list');
  assert.equal(await page.evaluate(() => window.zorvaTest.audioMode()), 'posted');
  await frames(120);
  assert.ok(await page.evaluate(() => window.zorvaTest.audioPlayed()) > 0, 'the worklet played what it was sent');
  assert.deepEqual(errors, []);
  console.log('page test passed');
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
} finally {
  await browser.close();
  server.close();
  if (!failed) fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);

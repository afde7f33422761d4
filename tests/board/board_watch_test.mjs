// The page's own recordings with a real board, in headless Chromium:
// - watching: the board proves the kept driver game; its page's Watch link
//   opens the page under /play/, which plays the recording (on the test
//   mode's fast clock) and ends with the same state the native driver's
//   replay of the recording reports;
// - submitting: a round played in the page enters its list, the panel
//   offers the recording the page kept, and one click has it proven and
//   placed on the board.
//
// usage: node board_watch_test.mjs DIST BOARD HEADLESS CHROMIUM NODE_MODULES
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [distArg, boardArg, headlessArg, chromiumPath, nodeModules] = process.argv.slice(2);
const dist = path.resolve(distArg);
const [boardPath, headlessPath] = [path.resolve(boardArg), path.resolve(headlessArg)];
const here = path.dirname(fileURLToPath(import.meta.url));
const { launchPage, startRound } = await import(path.join(here, '..', 'web', 'page_lib.mjs'));
const { startBoard, submit, recordings } = await import(path.join(here, 'board_process.mjs'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zorva-watch-'));
const recordingFile = path.join(recordings, 'driver_whole_game.rec');

const board = await startBoard(boardPath, headlessPath, work, ['--play-dir', path.join(dist, 'web')]);
const { context, page, errors } = await launchPage(nodeModules, chromiumPath, work);

let failed = false;
try {
  // The native driver's account of the recording: its first line.
  const replayDir = path.join(work, 'replay');
  fs.mkdirSync(replayDir);
  const native = JSON.parse(execFileSync(headlessPath, ['--replay', recordingFile],
                                         { cwd: replayDir, stdio: ['ignore', 'pipe', 'ignore'] })
                              .toString().split('\n')[0]);

  const answer = await submit(board.url, fs.readFileSync(recordingFile));
  assert.equal(answer.status, 201, JSON.stringify(answer.body));
  const run = answer.body.id;

  // The board page's Watch link, followed with the fast clock.
  await page.goto(board.url);
  const href = await page.getAttribute('a:text-is("Watch")', 'href');
  assert.equal(href, `/play/?watch=/api/runs/${run}/recording`);
  await page.goto(new URL(href, board.url).href + '&test');
  await page.waitForSelector('#overlay.ready');
  if (await page.isVisible('#overlay')) await page.click('#overlay');

  // The picture changes while the recording plays; the round's frames are
  // not the menu's alone.
  const seen = new Set();
  const deadline = Date.now() + 600000;
  let watch = null;
  const appears = Date.now() + 60000;
  while (Date.now() < deadline) {
    watch = await page.evaluate(() => window.zorvaWatch || null);
    if (watch && watch.state !== 'playing') break;
    if (!watch && Date.now() > appears) break;
    if (await page.evaluate(() => window.zorvaTest.testMode)) await page.evaluate(() => window.zorvaTest.frames(200));
    else await new Promise((r) => setTimeout(r, 200));
    const pixels = await page.evaluate(() => window.zorvaTest.pixels());
    seen.add(crypto.createHash('sha256').update(Buffer.from(pixels)).digest('hex'));
  }
  assert.ok(watch, 'the page reports the watched replay');
  assert.equal(watch.state, 'ended', JSON.stringify(watch));
  assert.ok(seen.size > 20, `the picture moved while the recording played (${seen.size} pictures)`);
  await page.screenshot({ path: path.join(work, 'watched.png') });
  assert.deepEqual(watch.report, native);
  console.log(`watched: ${seen.size} distinct pictures, report as the native driver's`);

  // A round played in the page (no shot fired: any result enters an empty
  // list), named, and its kept recording submitted from the panel.
  await page.goto(board.url + 'play/?test');
  await page.waitForSelector('#overlay.ready');
  await page.waitForFunction(() => window.zorvaBoardPanel && window.zorvaBoardPanel.ready);
  await startRound(page);
  await page.evaluate(() => window.zorvaTest.frames(8000));
  assert.equal(await page.evaluate(() => window.zorvaControls.flow()), 2, 'the name is asked');
  await page.keyboard.type('Panel');
  await page.keyboard.press('Enter');
  await page.evaluate(() => window.zorvaTest.frames(400));
  await page.waitForSelector('#board-panel button.submit', { state: 'visible', timeout: 30000 });
  assert.match(await page.textContent('#board-panel .what'), /^PANEL: 0 kills, 0 points$/);
  const before = (await (await fetch(board.url + 'api/board')).json()).total;
  await new Promise((r) => setTimeout(r, 500));
  assert.equal((await (await fetch(board.url + 'api/board')).json()).total, before,
               'nothing sent before the click');
  await page.click('#board-panel button.submit');
  await page.waitForFunction(() => {
    const t = document.querySelector('#board-panel .answer').textContent;
    return t.includes('Accepted.') || t.includes('Not accepted');
  }, null, { timeout: 120000 });
  const said = await page.$$eval('#board-panel .answer li', (lis) => lis.map((li) => li.textContent));
  assert.equal(said[0], 'Accepted.', said.join('\n'));
  assert.match(said[1], /^Place \d+: PANEL, 0 kills, 0 points$/);
  assert.deepEqual(errors, []);
  console.log('board watch test passed');
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
  console.error(`screenshots and the board's files: ${work}`);
} finally {
  await context.close();
  await board.stop();
  if (!failed) fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);

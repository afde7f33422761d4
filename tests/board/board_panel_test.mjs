// The board panel of the page in headless Chromium against a real board:
// the board page's Watch link opens the page the board serves under
// /play/, which finds its board and shows the top ten with Watch links; a
// recording handed to the panel is sent only when the button is clicked,
// and the board's answer is shown (the credited round and its place, or
// the reason). The same page served on another origin reaches the board
// named in its query through CORS. Without a board the page has no panel.
//
// usage: node board_panel_test.mjs DIST BOARD HEADLESS CHROMIUM NODE_MODULES [SHOTS_DIR]
//   DIST: output of tools/build-web.sh; BOARD, HEADLESS: the native programs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [distArg, boardArg, headlessArg, chromiumPath, nodeModules, shotsArg] = process.argv.slice(2);
const [boardPath, headlessPath] = [path.resolve(boardArg), path.resolve(headlessArg)];
const dist = path.resolve(distArg);
const here = path.dirname(fileURLToPath(import.meta.url));
const { serve } = await import(path.join(here, '..', '..', 'tools', 'serve-web.mjs'));
const { launchPage, startRound } = await import(path.join(here, '..', 'web', 'page_lib.mjs'));
const { startBoard, fixtureNamed, submit, boardList } = await import(path.join(here, 'board_process.mjs'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zorva-panel-'));
const shots = shotsArg || work;
fs.mkdirSync(shots, { recursive: true });

const board = await startBoard(boardPath, headlessPath, work, ['--play-dir', path.join(dist, 'web')]);
const { context, page, errors } = await launchPage(nodeModules, chromiumPath, work);
let pageServer = null;

async function open(url) {
  await page.goto(url);
  await page.waitForSelector('#overlay.ready');
  await page.waitForFunction(() => window.zorvaBoardPanel && window.zorvaBoardPanel.ready);
}

// The panel's rows as [place, name, kills, points, Watch href].
const rows = () => page.$$eval('#board-panel tbody tr', (trs) => trs.map((tr) => {
  const cells = [...tr.children].map((td) => td.textContent);
  return [...cells.slice(0, 4), tr.querySelector('a').getAttribute('href')];
}));

async function expectTopTen(watchHref) {
  const want = (await boardList(board.url, 10)).entries;
  assert.equal(want.length, 10);
  assert.deepEqual(await rows(), want.map((e) => [String(e.place), e.name, String(e.kills),
                                                  String(e.points), watchHref(e.run)]));
}

// Hands the panel a recording, checks that nothing is sent until the
// button is clicked, clicks it and returns the answer's lines.
async function offerAndSend(bytes, label) {
  const before = (await boardList(board.url, 1)).total;
  assert.ok(await page.evaluate(([b, l]) => window.zorvaBoardPanel.offer(b, l), [[...bytes], label]));
  assert.ok(await page.isVisible('#board-panel button.submit'), 'the button is offered');
  assert.equal(await page.textContent('#board-panel .what'), label);
  await new Promise((r) => setTimeout(r, 500));
  assert.equal((await boardList(board.url, 1)).total, before, 'nothing sent before the click');
  await page.click('#board-panel button.submit');
  await page.waitForFunction(() => {
    const t = document.querySelector('#board-panel .answer').textContent;
    return t.includes('Accepted.') || t.includes('Not accepted');
  }, null, { timeout: 120000 });
  return page.$$eval('#board-panel .answer li', (lis) => lis.map((li) => li.textContent));
}

let failed = false;
try {
  // Eleven games, the first (placed first of equals) with markup for a
  // name; the panel shows ten.
  for (const first of '<ABCDEFGHIJ') {
    const r = await submit(board.url, fixtureNamed(first));
    assert.equal(r.status, 201, `${first}: ${JSON.stringify(r.body)}`);
  }

  // The board page's Watch links lead to the page the board serves.
  await page.goto(board.url);
  const first = (await boardList(board.url, 1)).entries[0];
  const watch = await page.getAttribute('a:text-is("Watch")', 'href');
  assert.equal(watch, `/play/?watch=/api/runs/${first.run}/recording`);
  await open(new URL(watch, board.url).href + '&test');

  // Served by the board: the board is the page's own.
  await open(board.url + 'play/?test');
  assert.equal(await page.evaluate(() => window.zorvaBoardPanel.board()), board.url);
  assert.ok(await page.isVisible('#board-panel'));
  await expectTopTen((run) => `?watch=/api/runs/${run}/recording&test`);
  const names = (await rows()).map((r) => r[1]);
  assert.ok(names.includes('<TESTER'), `the name with markup shows as text: ${names}`);
  assert.equal(await page.$$eval('#board-panel tbody td *:not(a)', (e) => e.length), 0,
               'no markup from a name');
  await page.screenshot({ path: path.join(shots, 'panel.png') });
  // Folded to its title and open again.
  await page.click('#board-panel button.fold');
  assert.ok(!(await page.isVisible('#board-panel table')), 'folded');
  await page.click('#board-panel button.fold');
  assert.ok(await page.isVisible('#board-panel table'), 'open again');

  // A new game is credited and placed; the list is read again.
  const kept = fixtureNamed('K');
  const accepted = await offerAndSend(kept, 'KTESTER: 1 kill, 70 points');
  const place = (await boardList(board.url, 100)).entries.find((e) => e.name === 'KTESTER').place;
  assert.deepEqual(accepted, ['Accepted.', `Place ${place}: KTESTER, 1 kill, 70 points`]);
  assert.ok(!(await page.isVisible('#board-panel button.submit')), 'offered once');
  await page.screenshot({ path: path.join(shots, 'submitted.png') });
  await expectTopTen((run) => `?watch=/api/runs/${run}/recording&test`);
  // The same game again: the board's reason.
  const refused = await offerAndSend(kept, 'again');
  assert.equal(refused.length, 1);
  assert.match(refused[0], /^Not accepted: duplicate/);
  assert.ok(!(await page.isVisible('#board-panel button.submit')), 'a refused game is not offered again');

  // A round hides the panel, where a click belongs to the game, and the
  // list after it shows it again.
  await startRound(page);
  await page.evaluate(() => window.zorvaTest.frames(130));
  assert.equal(await page.evaluate(() => window.zorvaControls.flow()), 1, 'a round runs');
  assert.ok(!(await page.isVisible('#board-panel')), 'no panel during a round');
  await page.evaluate(() => window.zorvaTest.frames(8000));
  assert.equal(await page.evaluate(() => window.zorvaControls.flow()), 2, 'the name is asked');
  assert.ok(await page.isVisible('#board-panel'), 'the panel after the round');

  // The same page on another origin, with the board in its query.
  for (let n = 18500; !pageServer; ++n) {
    try {
      pageServer = [await serve(path.join(dist, 'web'), n), n];
    } catch (e) {
      if (e.code !== 'EADDRINUSE' || n > 18800) throw e;
    }
  }
  const elsewhere = `http://127.0.0.1:${pageServer[1]}/`;
  await open(elsewhere + '?test&board=' + encodeURIComponent(board.url));
  assert.equal(await page.evaluate(() => window.zorvaBoardPanel.board()), board.url);
  await expectTopTen((run) => `?board=${board.url}&watch=${board.url}api/runs/${run}/recording&test`);
  const fromElsewhere = await offerAndSend(fixtureNamed('L'), 'LTESTER');
  assert.equal(fromElsewhere[0], 'Accepted.', fromElsewhere.join('\n'));
  assert.match(fromElsewhere[1], /^Place \d+: LTESTER, 1 kill, 70 points$/);

  // No board: the page alone has no panel; a board setting that is not
  // http or https is named as the problem and asked nothing.
  await open(elsewhere + '?test');
  assert.equal(await page.evaluate(() => window.zorvaBoardPanel.board()), null);
  assert.ok(!(await page.isVisible('#board-panel')), 'no panel without a board');
  await open(elsewhere + '?test&board=' + encodeURIComponent('javascript:alert(1)'));
  assert.equal(await page.evaluate(() => window.zorvaBoardPanel.board()), null);
  assert.match(await page.textContent('#board-panel .status'), /takes an http or https address/);
  // A board that does not answer is named too.
  await open(elsewhere + '?test&board=' + encodeURIComponent('http://127.0.0.1:9/'));
  await page.waitForFunction(() => document.querySelector('#board-panel .status').textContent !== '');
  assert.match(await page.textContent('#board-panel .status'), /cannot be read/);

  // A board gone while the game is offered: the reason, and the game is
  // offered again.
  await open(elsewhere + '?test&board=' + encodeURIComponent(board.url));
  assert.ok(await page.evaluate(() => window.zorvaBoardPanel.offer([1, 2, 3], 'MTESTER')));
  await board.stop();
  await page.click('#board-panel button.submit');
  await page.waitForFunction(() =>
    document.querySelector('#board-panel .answer').textContent.includes('Not accepted'));
  assert.match(await page.textContent('#board-panel .answer'), /Not accepted: the board cannot be reached/);
  assert.ok(await page.isEnabled('#board-panel button.submit'), 'offered again');

  assert.deepEqual(errors, []);
  console.log('board panel test passed');
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
  console.error(`screenshots and the board's files: ${work}`);
} finally {
  await context.close();
  if (pageServer) pageServer[0].close();
  await board.stop();
  if (!failed) fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);

// A real zorva-board for the browser tests: started on a free loopback
// socket with a fresh SQLite file in `work`, and the kept whole game under
// other names (each first letter another game that proves), as
// tests/board/board_process.cpp makes them.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const recordings = path.join(here, '..', 'driver', 'recordings');

// Resolves to { url, stop() } once the board says where it listens.
export function startBoard(boardPath, headlessPath, work, extra = []) {
  const args = ['--listen', '127.0.0.1:0', '--headless', headlessPath,
                '--database', 'sqlite:' + path.join(work, 'board.sqlite'),
                '--max-submissions-per-minute', '1000', ...extra];
  const child = spawn(boardPath, args, { stdio: ['ignore', 'ignore', 'pipe'],
                                         env: { ...process.env, TMPDIR: work } });
  let said = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => { child.kill(); reject(new Error('no board: ' + said)); }, 10000);
    child.stderr.on('data', (d) => {
      said += d;
      const m = /listening on 127\.0\.0\.1:(\d+)/.exec(said);
      if (m) {
        clearTimeout(timer);
        resolve({
          url: `http://127.0.0.1:${m[1]}/`,
          stop: () => new Promise((done) => {
            if (child.exitCode !== null) return done();
            child.once('exit', done);
            child.kill('SIGTERM');
          }),
        });
      }
    });
    child.once('exit', (code) => { clearTimeout(timer); reject(new Error(`board ended (${code}): ${said}`)); });
  });
}

// The kept whole game of the SDL window with the player's first letter
// changed.
export function fixtureNamed(first) {
  let r = fs.readFileSync(path.join(recordings, 'sdl_whole_game.rec'), 'latin1');
  const code = first.charCodeAt(0);
  r = r.replace('key 88\nchar 88\n', `key ${code}\nchar ${code}\n`);
  r = r.replace('wrote 58544553544552', 'wrote ' + code.toString(16).padStart(2, '0') + '544553544552');
  return Buffer.from(r, 'latin1');
}

export async function submit(boardUrl, bytes) {
  const res = await fetch(new URL('api/runs', boardUrl), {
    method: 'POST', headers: { 'Content-Type': 'text/plain' }, body: bytes,
  });
  return { status: res.status, body: await res.json() };
}

export async function boardList(boardUrl, limit) {
  return (await fetch(new URL(`api/board?limit=${limit}`, boardUrl))).json();
}

#!/usr/bin/env node
// Figures of the page in headless Chromium, not a test (the machine's load
// changes them):
//   - the main thread's busy time over 10 s of a round (CDP Performance
//     metric TaskDuration) and the processor time of the whole renderer
//     process (all its threads, the audio worklet's included, from
//     /proc, also shown by thread), beside a minimal page that puts one 640 x 480
//     canvas image every animation frame, in the same Chromium; the two
//     alternate, one page at a time, for --runs runs each (medians);
//   - for presses of the mouse (a page of 1280 x 960), taps (a phone's
//     page, taps on the picture and on Reload) and a controller's A and B
//     (navigator.getGamepads scripted, the press's time that of the
//     script's change), the time from the press's event (its timeStamp) to:
//       dispatched: the page's first listener running for it (the
//         browser's own delay in handing the event to the page);
//       handed: the first audio handed to the output's ring after it; the
//         game's sound for a press starts at the first frame mixed after
//         the press is served, so that chunk begins with the shot;
//       due: that, plus the audio queued ahead of the shot's first sample
//         at the moment, at the output's rate: when the output reaches it;
//       taken: when the audio worklet actually read past the shot's first
//         sample, seen by a worker watching the ring's read index every
//         quarter of a millisecond (Chromium's audio thread reads in
//         bursts of its device period, which this includes);
//   - the same taps' dispatch on the minimal page with a touch listener;
//   - the frames the worklet played as silence for want of samples
//     (underruns) over the round's 10 s and over the presses.
//
//   node tools/latency/page_figures.mjs DIST CHROMIUM NODE_MODULES [--taps N] [--runs N]
//       [--only busy|mouse|touch|pad]
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const args = process.argv.slice(2);
const [distArg, chromiumPath, nodeModules] = args;
const option = (name, fallback) => (args.includes(name) ? Number(args[args.indexOf(name) + 1]) : fallback);
const taps = option('--taps', 20);
const runs = option('--runs', 3);
const only = args.includes('--only') ? args[args.indexOf('--only') + 1] : null;
const part = (name) => only === null || only === name;
const here = path.dirname(fileURLToPath(import.meta.url));
const { serve } = await import(path.join(here, '..', 'serve-web.mjs'));
const { chromium } = createRequire(path.join(path.resolve(nodeModules), 'x.js'))('playwright-core');

const server = await serve(path.resolve(distArg, 'web'), 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: chromiumPath, headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required'],
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (v) => v.toFixed(1);

// The processor seconds so far of every renderer process on the machine
// (user and system), by thread name (the main thread, the compositor, the
// audio worklet and output, ...); only one page is open at a time.
function rendererThreads() {
  const seconds = {};
  for (const pid of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(pid)) continue;
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
        const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        seconds[name] = (seconds[name] || 0) + (Number(fields[11]) + Number(fields[12])) / 100;  // USER_HZ
      }
    } catch (e) {
      // the process or thread ended meanwhile
    }
  }
  return seconds;
}

// Busy seconds of the page's main thread and of its renderer process, and
// the renderer's seconds by thread.
async function busy(page, cdp, seconds) {
  await cdp.send('Performance.enable');
  const read = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await read();
  const threadsBefore = rendererThreads();
  await sleep(seconds * 1000);
  const main = (await read()) - before;
  const threads = {};
  let all = 0;
  for (const [name, value] of Object.entries(rendererThreads())) {
    const used = value - (threadsBefore[name] || 0);
    all += used;
    if (used > 0) threads[name] = used;
  }
  return [main, all, threads];
}

// The renderer's threads that used at least 0.1% of a core, busiest first.
const threadShares = (threads, seconds) => Object.entries(threads)
  .map(([name, used]) => [name, used * 100 / seconds]).filter(([, p]) => p >= 0.1)
  .sort((a, b) => b[1] - a[1]).map(([name, p]) => `${name} ${p.toFixed(1)}%`).join(', ');

// The minimal page: one canvas image per animation frame.
const minimal = `<!doctype html><canvas id=c width=640 height=480></canvas><script>
const c = document.getElementById('c').getContext('2d');
const img = c.createImageData(640, 480); let n = 0;
function frame() { img.data.fill(n++ & 255); c.putImageData(img, 0, 0); requestAnimationFrame(frame); }
requestAnimationFrame(frame);</script>`;

// In the page: notes each press's time (capturing, before the game sees it)
// and the first chunk handed to the ring after it; a worker logs every move
// of the ring's read index with its time.
const watch = () => {
  const audio = Module.zorvaAudio;
  if (!audio.index) throw new Error('the page has no shared audio ring (cross-origin isolation)');
  const f = window.figures = { pressAt: null, dispatchedAt: null, presses: [], log: null };
  const origin = performance.timeOrigin;
  const onPress = (e) => { f.pressAt = origin + e.timeStamp; f.dispatchedAt = origin + performance.now(); };
  window.addEventListener('mousedown', onPress, { capture: true });
  window.addEventListener('touchstart', onPress, { capture: true });
  const push = audio.push.bind(audio);
  audio.push = (samples, at, frames) => {
    if (f.pressAt !== null) {
      const written = audio.writePosition();
      const queued = (written - Atomics.load(audio.index, 1)) | 0;
      f.presses.push({ at: f.pressAt, dispatched: f.dispatchedAt, handed: origin + performance.now(), first: written,
                       queuedMs: queued * 1000 / audio.context.sampleRate });
      f.pressAt = null;
    }
    return push(samples, at, frames);
  };
  const source = `onmessage = (e) => {
    const index = new Int32Array(e.data.ring), nap = new Int32Array(new SharedArrayBuffer(4));
    const log = []; let last = Atomics.load(index, 1);
    while (performance.timeOrigin + performance.now() < e.data.until) {
      Atomics.wait(nap, 0, 0, 0.25);
      const r = Atomics.load(index, 1);
      if (r !== last) { log.push(performance.timeOrigin + performance.now(), r); last = r; }
    }
    postMessage(log);
  };`;
  f.watch = (seconds) => new Promise((resolve) => {
    const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    worker.onmessage = (e) => { f.log = e.data; worker.terminate(); resolve(); };
    worker.postMessage({ ring: audio.index.buffer, until: origin + performance.now() + seconds * 1000 });
  });
  f.watching = null;
  f.startWatch = (seconds) => { f.watching = f.watch(seconds); };
  f.result = async () => {
    await f.watching;
    const out = { dispatched: [], handed: [], due: [], taken: [] };
    for (const p of f.presses) {
      out.dispatched.push(p.dispatched - p.at);
      out.handed.push(p.handed - p.at);
      out.due.push(p.handed - p.at + p.queuedMs);
      for (let i = 0; i < f.log.length; i += 2) {
        if (((f.log[i + 1] - p.first) | 0) > 0) { out.taken.push(f.log[i] - p.at); break; }
      }
    }
    return out;
  };
};

async function intoRound(page, tapAt) {
  await page.waitForSelector('#overlay.ready');
  await tapAt('#overlay');
  await sleep(10500);  // the intro
  return page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return [c.left + 320.5 * c.width / 640, c.top + 405.5 * c.height / 480];
  });
}

const starved = (page) => page.evaluate(() => (window.zorvaTest.audioStarved ? window.zorvaTest.audioStarved() : NaN));

function report(name, r, underruns) {
  console.log(`${name}: ${r.handed.length} presses; dispatched median ${ms(median(r.dispatched))} ms, ` +
              `handed median ${ms(median(r.handed))} ms ` +
              `(max ${ms(Math.max(...r.handed))}), due median ${ms(median(r.due))} ms ` +
              `(max ${ms(Math.max(...r.due))}), taken median ${ms(median(r.taken))} ms ` +
              `(max ${ms(Math.max(...r.taken))}, ${r.taken.length} seen); ` +
              `${underruns} frames played short`);
}

// Presses at the picture: `press(i)` makes press i, `reload()` loads a shell.
async function presses(page, press, reload) {
  await page.evaluate(watch);
  const seconds = taps * 0.3 + Math.floor(taps / 4) * 0.15 + 2;
  await page.evaluate((s) => window.figures.startWatch(s), seconds);
  const before = await starved(page);
  for (let i = 0; i < taps; ++i) {
    await press(i);
    await sleep(300);
    if (i % 4 === 3) { await reload(); await sleep(150); }
  }
  const r = await page.evaluate(() => window.figures.result());
  return [r, (await starved(page)) - before];
}

try {
  // The game's page in a round with the mouse still, and the minimal page,
  // one after the other.
  const game = [], plain = [], gameAll = [], plainAll = [], short = [];
  const seconds = 10;
  const percent = (v) => v * 100 / seconds;
  for (let run = 0; run < (part('busy') ? runs : 0); ++run) {
    let gameThreads, plainThreads;
    {
      const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await page.goto(base);
      const start = await intoRound(page, (s) => page.click(s));
      await page.mouse.click(start[0], start[1]);
      await sleep(4000);
      const before = await starved(page);
      const [main, all, threads] = await busy(page, cdp, seconds);
      game.push(percent(main));
      gameAll.push(percent(all));
      short.push((await starved(page)) - before);
      gameThreads = threadShares(threads, seconds);
      await context.close();
    }
    {
      const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await page.setContent(minimal);
      await sleep(1000);
      const [main, all, threads] = await busy(page, cdp, seconds);
      plain.push(percent(main));
      plainAll.push(percent(all));
      plainThreads = threadShares(threads, seconds);
      await context.close();
    }
    console.log(`run ${run + 1}: the game's round ${ms(game.at(-1))}% of a core on the main thread, ` +
                `${ms(gameAll.at(-1))}% in the renderer (${short.at(-1)} frames played short); ` +
                `the minimal canvas page ${ms(plain.at(-1))}%, ${ms(plainAll.at(-1))}%`);
    console.log(`  the game's renderer by thread: ${gameThreads}`);
    console.log(`  the minimal page's renderer by thread: ${plainThreads}`);
  }
  if (part('busy')) {
    console.log(`over 10 s, median of ${runs}: main thread: the game's round ${ms(median(game))}% of a core, ` +
                `the minimal canvas page ${ms(median(plain))}%; renderer process: ` +
                `${ms(median(gameAll))}% and ${ms(median(plainAll))}%`);
  }

  // Mouse clicks on a desktop-sized page.
  if (part('mouse')) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
    const page = await context.newPage();
    await page.goto(base);
    const start = await intoRound(page, (s) => page.click(s));
    await page.mouse.click(start[0], start[1]);
    await sleep(4000);
    const [r, underruns] = await presses(page,
      (i) => page.mouse.click(start[0] + (i % 5) * 20, start[1] - 150),
      () => page.mouse.click(start[0], start[1] - 150, { button: 'right' }));
    report('mouse', r, underruns);
    await context.close();
  }
  // Touch on a phone-sized page.
  if (part('touch')) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                               hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(base);
    const tap = async (x, y) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const tapElement = async (s) => {
      const b = await page.evaluate((sel) => {
        const r = document.querySelector(sel).getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      }, s);
      await tap(b[0], b[1]);
    };
    const start = await intoRound(page, tapElement);
    await tap(start[0], start[1]);
    await sleep(4000);
    const [r, underruns] = await presses(page, (i) => tap(start[0] + (i % 5) * 20, start[1] - 150),
                                         () => tapElement('#reload'));
    report('touch', r, underruns);
    await context.close();
  }
  // The same taps on the minimal page with a touch listener: the browser's
  // own delay in handing a touch to a page that draws every frame.
  if (part('touch')) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                               hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.setContent(minimal.replace('</script>', `
      window.delays = [];
      window.addEventListener('touchstart', (e) => window.delays.push(performance.now() - e.timeStamp));</script>`));
    await sleep(1000);
    for (let i = 0; i < taps; ++i) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 100 + i, y: 100 }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await sleep(300);
    }
    const delays = await page.evaluate(() => window.delays);
    console.log(`touch on the minimal canvas page: ${delays.length} taps; dispatched median ${ms(median(delays))} ms`);
    await context.close();
  }
  // A controller: the page's Gamepad API scripted; a press's time is when
  // the script changed the button, as a browser's reading would show it.
  if (part('pad')) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
    await context.addInitScript(() => {
      const pad = {
        id: 'scripted pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      };
      Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => [pad, null, null, null] });
      window.scriptedPad = (i, down) => {
        if (down && window.figures) window.figures.pressAt = window.figures.dispatchedAt = performance.timeOrigin + performance.now();
        pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
      };
    });
    const page = await context.newPage();
    await page.goto(base);
    const start = await intoRound(page, (s) => page.click(s));
    await page.mouse.click(start[0], start[1]);
    await sleep(4000);
    // Each press at a random moment of a display frame.
    const press = async (i) => {
      await page.evaluate(([b, wait]) => new Promise((resolve) => setTimeout(() => {
        window.scriptedPad(b, true);
        setTimeout(() => { window.scriptedPad(b, false); resolve(); }, 80);
      }, wait)), [i, Math.random() * 17]);
    };
    const [r, underruns] = await presses(page, () => press(0), () => press(1));
    report('controller', r, underruns);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

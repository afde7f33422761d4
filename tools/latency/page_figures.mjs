#!/usr/bin/env node
// Figures of the page in headless Chromium, not a test (the machine's load
// changes them):
//   - the main thread's busy time over 10 s of a round (CDP Performance
//     metric TaskDuration), beside a minimal page that puts one 640 x 480
//     canvas image every animation frame, in the same Chromium;
//   - the time from a touch (a tap on a phone-sized page, taps on the
//     picture and on Reload) to the first audio chunk handed to the output
//     after it: the turn that took the press mixed it, so it holds the
//     shot's first samples; and how much audio was queued ahead of it.
//
//   node tools/latency/page_figures.mjs DIST CHROMIUM NODE_MODULES [--taps N]
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const args = process.argv.slice(2);
const [distArg, chromiumPath, nodeModules] = args;
const taps = args.includes('--taps') ? Number(args[args.indexOf('--taps') + 1]) : 20;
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

async function busy(page, cdp) {
  await cdp.send('Performance.enable');
  const read = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await read();
  await sleep(10000);
  return (await read()) - before;
}

// The minimal page: one canvas image per animation frame.
const minimal = `<!doctype html><canvas id=c width=640 height=480></canvas><script>
const c = document.getElementById('c').getContext('2d');
const img = c.createImageData(640, 480); let n = 0;
function frame() { img.data.fill(n++ & 255); c.putImageData(img, 0, 0); requestAnimationFrame(frame); }
requestAnimationFrame(frame);</script>`;

// Each audio chunk handed over after a press: its time and the audio queued.
const watch = () => {
  window.figures = { pressAt: null, delays: [], queued: [] };
  const push = Module.zorvaAudio.push.bind(Module.zorvaAudio);
  Module.zorvaAudio.push = (samples, frames) => {
    const f = window.figures;
    if (f.pressAt !== null) {
      f.delays.push(performance.now() - f.pressAt);
      f.queued.push(Module.zorvaAudio.buffered() * 1000 / Module.zorvaAudio.context.sampleRate);
      f.pressAt = null;
    }
    return push(samples, frames);
  };
};

async function intoRound(page, tapAt) {
  await page.waitForSelector('#overlay.ready');
  await tapAt('#overlay');
  await sleep(10500);  // the intro
  const r = await page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return [c.left + 320.5 * c.width / 640, c.top + 405.5 * c.height / 480];
  });
  return r;
}

try {
  // The game's page, a round, mouse still.
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(base);
    const start = await intoRound(page, (s) => page.click(s));
    await page.mouse.click(start[0], start[1]);
    await sleep(4000);
    const game = await busy(page, cdp);
    await context.close();
    const context2 = await browser.newContext({ viewport: { width: 1280, height: 960 } });
    const page2 = await context2.newPage();
    const cdp2 = await context2.newCDPSession(page2);
    await page2.setContent(minimal);
    await sleep(1000);
    const plain = await busy(page2, cdp2);
    await context2.close();
    console.log(`main thread busy over 10 s: the game's round ${(game * 100 / 10).toFixed(1)}% of a core, ` +
                `the minimal canvas page ${(plain * 100 / 10).toFixed(1)}%`);
  }
  // Touch on a phone-sized page.
  {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                               hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(base);
    const tap = async (x, y) => {
      await page.evaluate(() => { window.figures.pressAt = null; });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const tapElement = async (s) => {
      const b = await page.evaluate((sel) => {
        const r = document.querySelector(sel).getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      }, s);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: b[0], y: b[1] }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const start = await intoRound(page, tapElement);
    await page.evaluate(watch);
    await page.evaluate(() => window.addEventListener('touchstart', (e) => {
      window.figures.pressAt = e.timeStamp;
    }, { capture: true }));
    await tap(start[0], start[1]);
    await sleep(4000);
    for (let i = 0; i < taps; ++i) {
      await tap(start[0] + (i % 5) * 20, start[1] - 150);
      await sleep(300);
      if (i % 4 === 3) { await tapElement('#reload'); await sleep(150); }
    }
    const f = await page.evaluate(() => window.figures);
    console.log(`touch: ${f.delays.length} presses, median ${median(f.delays).toFixed(1)} ms, ` +
                `max ${Math.max(...f.delays).toFixed(1)} ms to the first audio handed over after the press; ` +
                `median ${median(f.queued).toFixed(1)} ms of audio queued ahead of it`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

// A touch-only player on the page in headless Chromium, on a phone held
// upright and on a tablet on its side: every input is a touch event (CDP
// Input.dispatchTouchEvent) or the device keyboard's text and keys once a
// tap on the name field gave it the focus. The whole cycle, intro to end,
// is played and the same input written as a driver script, the focus moves
// the game hears as activation and the browser's mouse move for a tap off
// the picture among it. Frames of the round, of the list after the name and
// of the menu a tap on it brings (the game still runs, the focus back on
// the picture) equal the native driver's byte for byte, the highscore file
// the page stores the one the driver leaves, and the page's recording of
// the game the driver's recording of the script, line by line (the build
// and the saved files aside). On the phone, while the name is asked
// for and again after it, the window takes each size of a table of phones
// and tablets held both ways: every control of the bar lies wholly on
// screen and off the picture. The console stays
// free of errors throughout.
//
// usage: node touch_test.mjs DIST NATIVE_DRIVER CHROMIUM NODE_MODULES
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [distArg, driverArg, chromiumPath, nodeModules] = process.argv.slice(2);
const dist = path.resolve(distArg);
const nativeDriver = path.resolve(driverArg);
const here = path.dirname(fileURLToPath(import.meta.url));
const { startServer, launch, framesApart, openTouchPage } = await import(path.join(here, 'page_lib.mjs'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zorva-touch-'));

function native(script, dir, args = []) {
  fs.mkdirSync(dir, { recursive: true });
  return execFileSync(nativeDriver, args, { input: Buffer.from(script, 'latin1'), cwd: dir,
                                                      maxBuffer: 1 << 28 })
    .toString().trim().split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

// An 8-bit BMP of the driver as RGBA rows, top row first.
function bmpRgba(file) {
  const b = fs.readFileSync(file);
  const offset = b.readUInt32LE(10), info = b.readUInt32LE(14);
  const w = b.readInt32LE(18), hSigned = b.readInt32LE(22);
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

const [server, listenOn] = await startServer(path.join(dist, 'web'), 18500);
const browser = await launch(nodeModules, chromiumPath, null);

async function play(device) {
  const { context, page, cdp, errors, touch } =
    await openTouchPage(browser, device.viewport, device.scale, `http://127.0.0.1:${listenOn}/?test`);
  const frames = (n) => page.evaluate((count) => window.zorvaTest.frames(count), n);
  const box = (selector) => page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  }, selector);
  const tapElement = async (selector) => {
    const r = await box(selector);
    const p = [r.left + r.width / 2, r.top + r.height / 2, 9];
    await touch('touchStart', [p]);
    await touch('touchEnd', []);
  };

  // The first tap opens the game; the touch layout shows.
  assert.ok(await page.evaluate(() => window.zorvaControls.touch), `${device.name}: a touch device`);
  assert.ok(await page.isVisible('#touch-keys'), `${device.name}: the overlay lists the touch controls`);
  await tapElement('#overlay');
  await page.waitForFunction(() => document.getElementById('overlay').hidden);
  assert.ok(await frames(700));
  const style = await page.evaluate(() => [getComputedStyle(document.body).touchAction,
                                           getComputedStyle(document.body).userSelect]);
  assert.deepEqual(style, ['none', 'none'], `${device.name}: no panning, zoom or selection`);

  // The picture: the largest 4:3 beside the bar (at least 136 pixels right
  // of it in a wide window, 160 below it in a tall one), the bar outside it.
  const canvas = await box('#canvas');
  const { width: vw, height: vh } = device.viewport;
  const wide = vw * 3 >= vh * 4;
  const areaW = wide ? Math.min(vw - 136, Math.floor(vh * 4 / 3)) : vw;
  const areaH = wide ? vh : Math.min(vh - 160, Math.floor(vw * 3 / 4));
  const largest = Math.min(areaW, areaH * 4 / 3);
  assert.ok(Math.abs(canvas.width - largest) <= 1, `${device.name}: picture ${canvas.width} wide, largest ${largest}`);
  assert.ok(Math.abs(canvas.width * 3 - canvas.height * 4) <= 4, `${device.name}: 4:3`);
  const bar = await box('#bar');
  assert.ok(bar.width > 0 && bar.height > 0, `${device.name}: the key bar shows`);
  const overlaps = bar.left < canvas.left + canvas.width && canvas.left < bar.left + bar.width &&
                   bar.top < canvas.top + canvas.height && canvas.top < bar.top + bar.height;
  assert.ok(!overlaps, `${device.name}: the bar lies outside the picture`);

  // A game position as the touch point at its pixel, and the pixel the page
  // gives the game for that point (device pixels through the placed frame).
  const ratio = device.scale;
  const frame = { x: Math.round(canvas.left * ratio), y: Math.round(canvas.top * ratio),
                  w: Math.round(canvas.width * ratio), h: Math.round(canvas.height * ratio) };
  const point = (gx, gy) => [canvas.left + (gx + 0.5) * canvas.width / 640,
                             canvas.top + (gy + 0.5) * canvas.height / 480];
  const seen = ([x, y]) => [
    Math.min(639, Math.max(0, Math.floor((Math.floor(x * ratio) - frame.x) * 640 / frame.w))),
    Math.min(479, Math.max(0, Math.floor((Math.floor(y * ratio) - frame.y) * 480 / frame.h)))];

  let script = 'frames 700\n';
  // The driver's frame after the input so far, as RGBA.
  const driverFrame = (name) => {
    const shotDir = path.join(work, `${device.name}-${name}`);
    native(script + `shot ${name}.bmp\n`, shotDir);
    return bmpRgba(path.join(shotDir, `${name}.bmp`));
  };
  const pageFrame = () => page.evaluate(() => window.zorvaTest.pixels());
  const bytesApart = (a, b) => { let n = 0; for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) ++n; return n; };
  // The page's frame now equals the driver's after the same input.
  const sameFrame = async (name) => {
    const want = driverFrame(name);
    const { differ, box } = framesApart(want, await pageFrame());
    if (box) console.log(`${device.name}: differences within x ${box[0]}..${box[2]}, y ${box[1]}..${box[3]}`);
    assert.equal(differ, 0, `${device.name}: the ${name} frame differs from the driver's in ${differ} bytes`);
    return want;
  };
  // A tap: the left press where the finger lands, with its move (the
  // driver's click, as the page posts it).
  const tap = async (gx, gy) => {
    const p = point(gx, gy);
    const [sx, sy] = seen(p);
    await touch('touchStart', [[p[0], p[1], 1]]);
    await touch('touchEnd', []);
    script += `click ${sx} ${sy}\n`;
    return [sx, sy];
  };
  const run = async (n) => { await frames(n); script += `frames ${n}\n`; };

  await tap(320, 405);  // the menu's first item
  await run(130);
  const aim = [12, 7, 1];
  for (let k = 0; k < 8; ++k) {
    const figures = native(script + 'objects\n', path.join(work, 'plan')).at(-1).objects
      .filter((o) => o.kind === 0 && o.y > 60 && o.y < 440);
    const target = figures.length ? [Math.trunc(figures[0].x), Math.trunc(figures[0].y) - aim[k % 3]]
                                  : [320, 240];
    const at = await tap(target[0], target[1]);
    await run(12);
    if (k % 2 === 0) {
      // A second finger taps while the first is held: one shell, where the
      // crosshair is; the first finger then drags the crosshair, no shot.
      const first = point(target[0], target[1]);
      const drag = point(Math.min(639, target[0] + 40), target[1]);
      await touch('touchStart', [[first[0], first[1], 1]]);
      script += `click ${at[0]} ${at[1]}\n`;
      await touch('touchStart', [[first[0], first[1], 1], [first[0] + 30, first[1] + 30, 2]]);
      script += `rclick ${at[0]} ${at[1]}\n`;
      // The second finger lifts (absent from the move), the first drags.
      await touch('touchMove', [[drag[0], drag[1], 1]]);
      const [dx, dy] = seen(drag);
      script += `move ${dx} ${dy}\n`;
      await touch('touchEnd', []);
      await run(12);
      // The Reload button: one shell where the drag left the crosshair.
      await tapElement('#reload');
      script += `rclick ${dx} ${dy}\n`;
      await run(12);
    }
    if (k === 3) {
      await tapElement('#bar [data-key="112"]');  // F1: the next crosshair
      script += 'key F1\n';
      await run(5);
      // The shells, score and crosshair on screen as the driver shows them.
      await sameFrame('round');
    }
  }

  // The round runs out and the game waits for a name. In the frame that
  // begins the entry the page puts the focus in the name field, which the
  // game hears as its window put aside and back (the picture's blur, the
  // field's focus); the driver says which frame that is. The player taps
  // the name field (wholly on screen, and the element under the finger),
  // which opens the device keyboard. Text arrives as the keyboard inserts
  // it; Backspace and Enter as its keys.
  const wait = 7500;
  const entry = native(script + 'frames 1\nstate\n'.repeat(wait), path.join(work, 'plan'))
    .filter((l) => 'state' in l).findIndex((l) => l.state === 2) + 1;
  assert.ok(entry > 0 && entry < wait, `${device.name}: the driver asks for a name within ${wait} frames`);
  await frames(wait);
  script += `frames ${entry}\nactivate 0\nactivate 1\nframes ${wait - entry}\n`;
  const named = script.length;  // where the driver's state says a name is asked for
  assert.ok(await page.isVisible('#naming'), `${device.name}: the name bar shows`);
  if (device.layouts) await checkLayouts(page, device, 'naming');
  const field = await box('#name');
  assert.ok(field.left >= 0 && field.top >= 0 && field.left + field.width <= vw && field.top + field.height <= vh,
            `${device.name}: the name field at ${JSON.stringify(field)} lies on the screen`);
  const fieldAt = [Math.round(field.left + field.width / 2), Math.round(field.top + field.height / 2)];
  assert.equal(await page.evaluate(([x, y]) => document.elementFromPoint(x, y).id, fieldAt), 'name',
               `${device.name}: a tap on the field lands on it`);
  // The field let go leaves the focus nowhere: the window put aside. The
  // tap on it gives the focus back, and the browser's mouse move for the
  // finger (not cancelled off the picture) moves the pointer, clamped to
  // the picture's edge, as a mouse over the bar would.
  await page.evaluate(() => document.getElementById('name').blur());
  script += 'activate 0\n';
  await touch('touchStart', [[fieldAt[0], fieldAt[1], 9]]);
  await touch('touchEnd', []);
  script += `move ${seen(fieldAt).join(' ')}\nactivate 1\n`;
  assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'name',
               `${device.name}: the tapped name field has the focus`);
  await cdp.send('Input.insertText', { text: 'Tap' });
  await cdp.send('Input.insertText', { text: 'x' });
  await page.keyboard.press('Backspace');
  await cdp.send('Input.insertText', { text: ' Pr\u20acob\u00e4e' });  // the euro sign has no byte
  script += 'type Tapx\nkey BACK\ntype  Prob\u00e4e\n';
  await run(5);
  // The field shows the name as the game holds it, at a readable size.
  const shown = await page.evaluate(() => {
    const t = document.getElementById('typed');
    return [t.textContent, parseFloat(getComputedStyle(t).fontSize)];
  });
  assert.equal(shown[0], 'TAP PROBE', `${device.name}: the field shows the game's name`);
  assert.ok(shown[1] >= 16, `${device.name}: the name shows at ${shown[1]} CSS pixels`);
  // The entry ends in the next frame, and the field hands the focus back to
  // the picture: the window put aside and back again.
  await page.keyboard.press('Enter');
  await frames(400);
  script += 'key RETURN\nframes 1\nactivate 0\nactivate 1\nframes 399\n';
  assert.ok(!(await page.evaluate(() => document.activeElement && document.activeElement.id === 'name')),
            `${device.name}: the field lets go after the entry`);
  assert.ok(await page.isVisible('#keys'), `${device.name}: the keys are back`);
  if (device.layouts) await checkLayouts(page, device, 'keys');
  // With the focus on the picture the game stays the active window and
  // runs its frames: the page shows the driver's list, and a tap on it
  // brings the driver's menu (a focus gone nowhere would leave the game
  // standing on the list).
  assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'canvas',
               `${device.name}: the picture has the focus after the entry`);
  const list = await sameFrame('list');
  await tap(320, 200);
  await run(60);
  const menu = await sameFrame('menu');
  assert.ok(bytesApart(list, menu) > 10000, `${device.name}: the driver's menu is not its list`);

  // F12 from the bar asks first, then ends the game; the stored table equals
  // the driver's, and the page's recording of the game holds the input of
  // the driver's, line by line (the build aside, and the files saved: the
  // page saves the table as soon as a result enters it).
  await tapElement('#bar [data-key="123"]');
  await run(10);
  assert.ok(!(await page.evaluate(() => window.zorvaTest.ended)), `${device.name}: F12 alone ends nothing`);
  assert.match(await page.evaluate(() => window.zorvaControls.asking()), /End ZORVA/);
  await new Promise((r) => setTimeout(r, 350));  // the question's buttons answer after a moment
  const kept = page.evaluate(() => new Promise((resolve) =>
    window.addEventListener('zorva-recording-kept', (e) => resolve(e.detail.id), { once: true })));
  await tapElement('#ask-yes');
  script += 'key F12\n';
  await run(10);
  assert.ok(await page.evaluate(() => window.zorvaTest.ended), `${device.name}: the game ended`);
  const dir = path.join(work, device.name);
  const state = native(script.slice(0, named) + 'state\n' + script.slice(named) + 'state\n', dir,
                       ['--record', 'game.rec']).filter((l) => 'state' in l);
  assert.equal(state[0].state, 2, `${device.name}: the driver waited for a name`);
  assert.ok(state[0].hits > 0, `${device.name}: the touched shots hit (${state[0].hits})`);
  const stored = await page.evaluate(() => window.localStorage.getItem('ZORVA/ZORVA Highscore'));
  assert.ok(stored !== null, `${device.name}: a highscore table was stored`);
  const bytes = Buffer.from([...stored].map((c) => c.charCodeAt(0)));
  assert.ok(bytes.toString('latin1').startsWith('TAP PROB'), `${device.name}: the row is the typed name`);
  assert.deepEqual(bytes, fs.readFileSync(path.join(dir, 'ZORVA Highscore')),
                   `${device.name}: the stored table equals the driver's`);
  const keptId = await kept;
  const recorded = await page.evaluate((id) => window.zorvaRecordings.get(id).then((b) => Array.from(b)), keptId);
  const lines = (text) => text.split('\n').filter((l) => !/^(build|wrote) /.test(l));
  const got = lines(Buffer.from(recorded).toString('latin1'));
  const want = lines(fs.readFileSync(path.join(dir, 'game.rec'), 'latin1'));
  const apart = got.findIndex((l, i) => l !== want[i]);
  assert.ok(apart < 0 && got.length === want.length && got.includes('end'),
            `${device.name}: the page's recording differs from the driver's at line ${apart}: ` +
            `page ${JSON.stringify(got.slice(Math.max(0, apart - 2), apart + 3))}, ` +
            `driver ${JSON.stringify(want.slice(Math.max(0, apart - 2), apart + 3))}`);
  assert.deepEqual(errors, []);
  console.log(`${device.name}: ${state[0].hits} hits, ${state[0].score} points; ` +
              `picture ${canvas.width.toFixed(1)} x ${canvas.height.toFixed(1)} CSS pixels; stored row matches`);
  await context.close();
}

// Phones and tablets held both ways, from the smallest phone to the
// largest tablet.
const layouts = [[360, 640], [390, 844], [768, 1024], [820, 1180], [1024, 1366]]
  .flatMap(([w, h]) => [[w, h], [h, w]]);

// Each layout of the table in turn, `mode` ('naming' or 'keys') showing in
// the bar: the picture 4:3 on the screen, and every control of the bar
// shown wholly on the screen and off the picture; on an upright screen the
// hint to turn it. The device's own size is taken again at the end.
async function checkLayouts(page, device, mode) {
  for (const [w, h] of [...layouts, [device.viewport.width, device.viewport.height]]) {
    await page.setViewportSize({ width: w, height: h });
    // Placed again for this size: the bar reaches the window's far corner.
    await page.waitForFunction(([w, h]) => {
      const b = document.getElementById('bar').getBoundingClientRect();
      return window.innerWidth === w && window.innerHeight === h &&
             Math.abs(b.right - w) < 1 && Math.abs(b.bottom - h) < 1;
    }, [w, h]);
    const seen = await page.evaluate(() => {
      const rect = (el) => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
      const controls = [...document.querySelectorAll('#bar button, #namebox, #name, #turn-hint')]
        .filter((el) => el.checkVisibility())
        .map((el) => ({ what: el.id || el.textContent, box: rect(el) }));
      return { canvas: rect(document.getElementById('canvas')), controls };
    });
    const where = `${device.name} ${mode} at ${w} x ${h}`;
    const c = seen.canvas;
    assert.ok(c[0] >= -0.5 && c[1] >= -0.5 && c[2] <= w + 0.5 && c[3] <= h + 0.5, `${where}: the picture on screen`);
    assert.ok(Math.abs((c[2] - c[0]) * 3 - (c[3] - c[1]) * 4) <= 4, `${where}: the picture 4:3`);
    const names = seen.controls.map((x) => x.what);
    const want = mode === 'naming' ? ['namebox', 'name', 'Done', 'fullscreen']
                                   : ['reload', 'F1', 'F2', 'F8', 'F11', 'Esc', 'F12', 'fullscreen'];
    for (const n of want) assert.ok(names.includes(n), `${where}: ${n} shows (${names})`);
    assert.equal(names.includes('turn-hint'), h > w, `${where}: the hint to turn the device shows only upright`);
    for (const { what, box: b } of seen.controls) {
      assert.ok(b[0] >= -0.5 && b[1] >= -0.5 && b[2] <= w + 0.5 && b[3] <= h + 0.5,
                `${where}: ${what} at ${b.map(Math.round)} lies on the screen`);
      assert.ok(b[2] <= c[0] + 0.5 || b[0] >= c[2] - 0.5 || b[3] <= c[1] + 0.5 || b[1] >= c[3] - 0.5,
                `${where}: ${what} at ${b.map(Math.round)} covers the picture at ${c.map(Math.round)}`);
    }
  }
  console.log(`${device.name}: ${mode} bar on screen and off the picture in ${layouts.length} layouts`);
}

let failed = false;
try {
  await play({ name: 'phone', viewport: { width: 390, height: 844 }, scale: 3, layouts: true });
  await play({ name: 'tablet', viewport: { width: 1024, height: 768 }, scale: 2 });
  console.log('touch test passed');
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
} finally {
  await browser.close();
  server.close();
  if (!failed) fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);

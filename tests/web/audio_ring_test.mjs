// The audio ring the page shares with its worklet: frames taken back are
// written again in place, so a worklet reading a whole device period just
// after a take-back never finds the ring short; frames it read before
// they were written again stay as read, and the stream stays in step.
//
// usage: node audio_ring_test.mjs PLATFORM_WEB_FOLDER
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';

const Ring = createRequire(import.meta.url)(path.resolve(process.argv[2], 'audio_ring.js'));
const kCapacity = 1024;

// A ring and a worklet reading it as page.js's does: up to `n` frames,
// silence counted when short.
function setUp() {
  const ring = new Int16Array(kCapacity * 2);
  const index = new Int32Array(new SharedArrayBuffer(12));
  const page = new Ring(kCapacity, ring, index);
  const heard = [];
  const read = (n) => {
    const w = Atomics.load(index, 0);
    let r = Atomics.load(index, 1);
    const take = Math.min(n, (w - r) | 0);
    for (let i = 0; i < take; ++i, r = (r + 1) | 0) heard.push(ring[(r & (kCapacity - 1)) * 2]);
    Atomics.store(index, 1, r);
    if (take < n) Atomics.add(index, 2, n - take);
  };
  return { page, index, heard, read };
}

// Frames of stream `tag` for positions [from, from + count): the left
// sample tells both, the right one is its negative.
function frames(tag, from, count) {
  const s = new Int16Array(count * 2);
  for (let i = 0; i < count; ++i) {
    s[2 * i] = tag * 10000 + from + i;
    s[2 * i + 1] = -s[2 * i];
  }
  return s;
}

// What the worklet should hear: `count` left samples of stream `tag`
// from position `from` on, as frames() writes them.
const stream = (tag, from, count) => Array.from({ length: count }, (_, i) => tag * 10000 + from + i);

const cases = [
  {
    name: 'written again before the worklet reads: it hears only the new frames',
    run({ page, read }) {
      assert.equal(page.push(frames(1, 0, 600), 0, 600), 600);
      read(100);
      page.takeBack(400);
      assert.equal(page.buffered(), 100);
      assert.equal(page.writePosition(), 200);
      assert.equal(page.push(frames(2, 200, 600), 0, 600), 600);
      read(700);
    },
    expect: [...stream(1, 0, 200), ...stream(2, 200, 600)],
  },
  {
    name: 'a burst read after the take-back, before the mix: old frames, no silence, in step',
    run({ page, read }) {
      page.push(frames(1, 0, 600), 0, 600);
      read(100);
      page.takeBack(400);
      read(400);  // a whole device period at once, past where the mix goes back to
      assert.equal(page.buffered(), -300);
      assert.equal(page.push(frames(2, 200, 600), 0, 600), 600);
      read(300);
    },
    // Frames 200 to 499 were read as they were; the new ones from 500 on.
    expect: [...stream(1, 0, 500), ...stream(2, 500, 300)],
  },
  {
    name: 'everything taken back already read: the push is dropped whole',
    run({ page, read }) {
      page.push(frames(1, 0, 300), 0, 300);
      page.takeBack(200);
      read(300);
      assert.equal(page.push(frames(2, 100, 150), 0, 150), 150);
      assert.equal(page.buffered(), -50);
      assert.equal(page.push(frames(2, 250, 100), 0, 100), 100);
      read(50);
    },
    expect: [...stream(1, 0, 300), ...stream(2, 300, 50)],
  },
  {
    name: 'a full ring takes only what it has room for',
    run({ page, read }) {
      assert.equal(page.push(frames(1, 0, 1000), 0, 1000), 1000);
      assert.equal(page.push(frames(1, 1000, 100), 0, 100), 24);
      read(1024);
    },
    expect: stream(1, 0, 1024),
  },
  {
    name: 'samples are taken from the given element on',
    run({ page, read }) {
      const s = frames(3, 0, 10);
      assert.equal(page.push(s, 8, 6), 6);  // frames 4 to 9
      read(6);
    },
    expect: stream(3, 4, 6),
  },
];

for (const c of cases) {
  const t = setUp();
  c.run(t);
  assert.deepEqual(t.heard, c.expect, c.name);
  assert.equal(Atomics.load(t.index, 2), 0, `${c.name}: no frame played short`);
}

// The counters wrap at 2^32 as Int32Array values do.
{
  const t = setUp();
  Atomics.store(t.index, 0, 2147483600);
  Atomics.store(t.index, 1, 2147483600);
  t.page.push(frames(1, 0, 100), 0, 100);
  t.page.takeBack(60);
  t.page.push(frames(2, 40, 80), 0, 80);
  t.read(120);
  assert.deepEqual(t.heard, [...stream(1, 0, 40), ...stream(2, 40, 80)]);
}
console.log('audio ring test passed');

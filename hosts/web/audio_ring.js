// The page's side of the audio ring it shares with the worklet: 16-bit
// stereo frames in a ring of `capacity` frames (a power of two), and three
// counters, the frames written and read so far and the frames the worklet
// played as silence for want of samples. Only the page writes the first,
// only the worklet the other two.
//
// Frames taken back (takeBack) are written again in place: the written
// count never goes back, so the worklet, which reads a whole device period
// at once (up to 512 frames in Chromium), never finds the ring short while
// the page mixes them again. Frames it played before they were written
// again stay as played; their new version is dropped.

var ZorvaAudioRing = (function () {
  function Ring(capacity, ring, index) {
    this.capacity = capacity;
    this.ring = ring;    // Int16Array, 2 * capacity
    this.index = index;  // Int32Array: written, read, starved
    this.rewrite = 0;    // frames before the written count to write again
  }

  // Where in the stream the next frame pushed goes.
  Ring.prototype.writePosition = function () {
    return (Atomics.load(this.index, 0) - this.rewrite) | 0;
  };

  // Frames queued ahead of the worklet; below 0 when it already read
  // frames that are to be written again.
  Ring.prototype.buffered = function () {
    return (this.writePosition() - Atomics.load(this.index, 1)) | 0;
  };

  // The last `frames` pushed are to be written again by the next pushes,
  // as the mixer mixes them again (even those the worklet reads meanwhile:
  // the stream stays in step).
  Ring.prototype.takeBack = function (frames) {
    this.rewrite += Math.max(0, frames);
  };

  // Takes interleaved frames from `samples` (from element `at`), as many as
  // there is room for, and returns how many (those the worklet already
  // read count as taken).
  Ring.prototype.push = function (samples, at, frames) {
    const end = Atomics.load(this.index, 0);
    const read = Atomics.load(this.index, 1);
    let w = (end - this.rewrite) | 0;
    const played = Math.min(frames, Math.max(0, (read - w) | 0));
    w = (w + played) | 0;
    const room = this.capacity - ((w - read) | 0);
    const take = played + Math.max(0, Math.min(frames - played, room));
    const mask = this.capacity - 1;
    for (let i = at + played * 2, stop = at + take * 2; i < stop; i += 2, w = (w + 1) | 0) {
      const p = (w & mask) * 2;
      this.ring[p] = samples[i];
      this.ring[p + 1] = samples[i + 1];
    }
    this.rewrite = Math.max(0, (end - w) | 0);
    if (((w - end) | 0) > 0) Atomics.store(this.index, 0, w);
    return take;
  };

  return Ring;
})();

if (typeof module === 'object' && module && module.exports) module.exports = ZorvaAudioRing;

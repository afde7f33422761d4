// The page around the game: the click-to-play overlay that unlocks sound,
// full screen and focus; the audio output (an AudioWorklet fed from a shared
// ring where the page may share memory, else by messages); message boxes as
// dialogs; the page shown after the game ended; storing on hide; and the
// test mode (?test) that paces turns by a timer on a virtual clock.

(function () {
  const params = new URLSearchParams(window.location.search);
  const testMode = params.has('test');
  const forcePosted = params.get('audio') === 'post';
  let ready = false;
  let opened = false;

  // The worklet: plays 16-bit stereo frames, silence when none wait.
  const workletSource = `
class ZorvaFeed extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.mask = o.capacity - 1;
    if (o.ring) {
      this.ring = new Int16Array(o.ring);
      this.index = new Int32Array(o.index);
    } else {
      this.chunks = [];
      this.offset = 0;
      this.played = 0;
      this.quanta = 0;
      this.port.onmessage = (e) => this.chunks.push(new Int16Array(e.data));
    }
  }
  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    const n = left.length;
    let i = 0;
    if (this.ring) {
      const w = Atomics.load(this.index, 0);
      let r = Atomics.load(this.index, 1);
      const take = Math.min(n, (w - r) | 0);
      for (; i < take; ++i, r = (r + 1) | 0) {
        const p = (r & this.mask) * 2;
        left[i] = this.ring[p] / 32768;
        right[i] = this.ring[p + 1] / 32768;
      }
      Atomics.store(this.index, 1, r);
      // Frames played as silence for want of samples once the feed began.
      if (i < n && w !== 0) Atomics.add(this.index, 2, n - i);
    } else {
      while (i < n && this.chunks.length) {
        const c = this.chunks[0];
        while (i < n && this.offset < c.length) {
          left[i] = c[this.offset] / 32768;
          right[i] = c[this.offset + 1] / 32768;
          ++i;
          this.offset += 2;
        }
        if (this.offset >= c.length) { this.chunks.shift(); this.offset = 0; }
      }
      this.played += i;
      if (++this.quanta >= 4) { this.quanta = 0; this.port.postMessage(this.played); }
    }
    for (; i < n; ++i) { left[i] = 0; right[i] = 0; }
    return true;
  }
}
registerProcessor('zorva-feed', ZorvaFeed);
`;

  const kCapacity = 8192;  // frames the output can hold: far above the feed's lead

  // The audio output the game's mixer feeds. open() returns false when the
  // page has no audio: the game then runs silently.
  Module.zorvaAudio = {
    context: null,
    node: null,
    mode: 'none',
    written: 0,
    played: 0,
    index: null,  // the shared ring's counters: written, read, starved frames
    pending: [],
    open: function (rate) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return false;
      let context;
      try {
        context = new Context({ sampleRate: rate, latencyHint: 'interactive' });
      } catch (e) {
        return false;
      }
      if (!context.audioWorklet) { context.close(); return false; }
      this.context = context;
      const shared = !forcePosted && typeof SharedArrayBuffer === 'function' && window.crossOriginIsolated;
      this.mode = shared ? 'shared' : 'posted';
      const options = { capacity: kCapacity };
      if (shared) {
        options.ring = new SharedArrayBuffer(kCapacity * 4);
        options.index = new SharedArrayBuffer(12);  // written, read, starved frames
        this.index = new Int32Array(options.index);
        this.shared = new ZorvaAudioRing(kCapacity, new Int16Array(options.ring), this.index);
      }
      const url = URL.createObjectURL(new Blob([workletSource], { type: 'text/javascript' }));
      context.audioWorklet.addModule(url).then(() => {
        if (this.context !== context) return;
        this.node = new AudioWorkletNode(context, 'zorva-feed', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
          processorOptions: options,
        });
        if (!shared) {
          this.node.port.onmessage = (e) => { this.played = e.data; };
          for (const chunk of this.pending) this.node.port.postMessage(chunk, [chunk]);
          this.pending = [];
        }
        this.node.connect(context.destination);
      }).catch(() => { this.mode = 'failed'; });
      if (context.state === 'suspended') context.resume();
      return true;
    },
    shared: null,  // the ring shared with the worklet (audio_ring.js)
    // Where the next frame pushed goes in the stream.
    writePosition: function () {
      return this.shared ? this.shared.writePosition() : this.written;
    },
    // Frames queued ahead of the output.
    buffered: function () {
      return this.shared ? this.shared.buffered() : this.written - this.played;
    },
    // The last frames pushed are pushed again (only the shared ring can).
    takeBack: function (frames) {
      if (this.shared) this.shared.takeBack(frames);
    },
    // Takes interleaved frames from `samples` (16-bit, from element `at`),
    // as many as there is room for, and returns how many.
    push: function (samples, at, frames) {
      if (this.shared) return this.shared.push(samples, at, frames);
      const take = Math.min(frames, kCapacity - this.buffered());
      if (take <= 0) return 0;
      const chunk = samples.slice(at, at + take * 2).buffer;
      if (this.node) this.node.port.postMessage(chunk, [chunk]);
      else this.pending.push(chunk);
      this.written += take;
      return take;
    },
    close: function () {
      if (this.context) this.context.close();
      this.context = null;
      this.node = null;
    },
  };

  Module.zorvaShowDialog = function (caption, text) {
    const box = document.createElement('div');
    box.className = 'dialog';
    box.setAttribute('role', 'alertdialog');
    const title = document.createElement('h2');
    title.textContent = caption;
    const body = document.createElement('p');
    body.textContent = text;
    const ok = document.createElement('button');
    ok.textContent = 'OK';
    ok.addEventListener('click', () => box.remove());
    box.append(title, body, ok);
    document.getElementById('dialogs').append(box);
  };

  Module.zorvaEnded = function (code) {
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
    document.getElementById('stage').hidden = true;
    document.getElementById('bar').hidden = true;
    document.getElementById('ended').hidden = false;
    window.zorvaTest.ended = true;
    window.zorvaTest.exitCode = code;
  };

  function begin() {
    if (opened || !ready) return;
    opened = true;
    document.getElementById('overlay').hidden = true;
    if (!testMode && document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(() => {});
    document.getElementById('canvas').focus();
    Module.zorvaStart(testMode);
  }

  // Starts the player's game; watch.js starts a recording in its place.
  Module.zorvaStart = function (test) { Module._zorva_web_begin(test ? 1 : 0); };

  // Test mode: turns run only when asked, in batches on a timer, so a
  // headless browser without animation frames still plays at full speed.
  function runFrames(count) {
    return new Promise((resolve) => {
      const step = () => {
        const batch = Math.min(count, 50);
        count -= batch;
        const running = Module._zorva_web_test_frames(batch);
        if (count > 0 && running) setTimeout(step, 0);
        else resolve(running);
      };
      setTimeout(step, 0);
    });
  }

  window.zorvaTest = {
    testMode: testMode,
    ended: false,
    exitCode: null,
    frames: runFrames,
    audioMode: () => Module.zorvaAudio.mode,
    audioPlayed: () => (Module.zorvaAudio.index ? Atomics.load(Module.zorvaAudio.index, 1)
                                                 : Module.zorvaAudio.played),
    audioStarved: () => (Module.zorvaAudio.index ? Atomics.load(Module.zorvaAudio.index, 2) : 0),
    // The canvas pixels as 640 x 480 RGBA, for comparing frames.
    pixels: () => {
      const c = document.getElementById('canvas');
      return Array.from(c.getContext('2d').getImageData(0, 0, 640, 480).data);
    },
  };

  // After the game ended, one tap anywhere on the end page starts it again:
  // the page loads afresh (the game starts once per page) and opens the game
  // at once. The files and kept games are in the browser's storage, untouched.
  const kAgain = 'zorva-again';
  function again() {
    if (window.zorvaWatch) return;  // after a watched recording watch.js leads back
    try { window.sessionStorage.setItem(kAgain, '1'); } catch (e) {}
    window.location.reload();
  }
  let startAtOnce = false;
  try {
    startAtOnce = window.sessionStorage.getItem(kAgain) === '1';
    window.sessionStorage.removeItem(kAgain);
  } catch (e) {}
  // Loads the page again (a new build took over before the game began): a
  // start the player already asked for is still asked for.
  Module.zorvaReload = function () {
    if (startAtOnce && !opened) {
      try { window.sessionStorage.setItem(kAgain, '1'); } catch (e) {}
    }
    window.location.reload();
  };
  // Opened without a tap on this page, its sound may only start with the
  // player's next touch or key.
  const wakeSound = () => {
    const context = Module.zorvaAudio.context;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  };

  Module.onRuntimeInitialized = function () {
    ready = true;
    document.getElementById('overlay').classList.add('ready');
    if (startAtOnce && !params.has('watch') && !params.has('kept')) {
      for (const type of ['pointerdown', 'keydown']) document.addEventListener(type, wakeSound, { passive: true });
      begin();
    }
  };

  const store = () => { if (opened && ready) Module._zorva_web_page_hidden(); };
  document.addEventListener('visibilitychange', () => { if (document.hidden) store(); });
  window.addEventListener('pagehide', store);

  function wire() {
    document.getElementById('overlay').addEventListener('click', begin);
    document.getElementById('stage').addEventListener('contextmenu', (e) => e.preventDefault());
    document.getElementById('ended').addEventListener('click', again);
  }
  if (document.readyState === 'loading') window.addEventListener('DOMContentLoaded', wire);
  else wire();
})();

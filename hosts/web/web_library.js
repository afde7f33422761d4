// The page's side of the browser host, linked into the game's JavaScript:
// canvas, cursor, message boxes, local storage, the audio output, and the
// hand-over of recordings. The page itself (overlay, key list, touch
// controls, end page, test pacer) is in page.js; the kept games in
// recordings.js, watching one in watch.js.

mergeInto(LibraryManager.library, {
  $ZorvaPage__postset: 'ZorvaPage.init();',
  $ZorvaPage: {
    canvas: null,
    context: null,
    image: null,
    imageAt: 0,
    audio: null,
    init: function () {
      ZorvaPage.canvas = document.getElementById('canvas');
      // Desynchronized: the canvas goes to the screen without waiting for
      // the page's next compositor commit, which is less delay from a
      // frame to the screen and no wait for that commit on the main thread
      // each frame. Where the browser draws such a canvas straight into
      // the front buffer a frame may tear, as with synchronisation off in
      // a desktop game; the game's pictures are unchanged.
      ZorvaPage.context = ZorvaPage.canvas.getContext('2d', { alpha: false, desynchronized: true });
      ZorvaPage.canvas.addEventListener('contextrestored', function () {
        if (ZorvaPage.image) ZorvaPage.context.putImageData(ZorvaPage.image, 0, 0);
      });
      window.addEventListener('gamepadconnected', ZorvaPage.sawPad);
      window.addEventListener('gamepaddisconnected', ZorvaPage.lostPad);
    },
    // Bytes kept in local storage as Latin-1 text, one character a byte.
    storageKey: function (name) { return 'ZORVA/' + name; },

    // The first connected controller of the Gamepad API, or null.
    padKnown: false,
    padLooks: 0,
    padWatch: 0,
    padHeld: 0,
    firstPad: function () {
      const pads = navigator.getGamepads ? navigator.getGamepads() : null;
      if (!pads) return null;
      for (let i = 0; i < pads.length; ++i) if (pads[i] && pads[i].connected) return pads[i];
      return null;
    },
    // The standard layout's 16 buttons as bits, pressed as the browser says.
    padBits: function (p) {
      let bits = 0;
      const n = Math.min(16, p.buttons ? p.buttons.length : 0);
      for (let i = 0; i < n; ++i) if (p.buttons[i] && p.buttons[i].pressed) bits |= 1 << i;
      return bits;
    },
    // The browser hands controller readings to no event: the page only sees
    // a press when it asks. While a controller is there it asks every 4 ms
    // between turns, and a button newly down runs the turn at once, as a
    // mouse press does (a turn a display frame would leave a press waiting
    // up to 17 ms for its sound).
    sawPad: function () {
      ZorvaPage.padKnown = true;
      if (ZorvaPage.padWatch) return;
      ZorvaPage.padWatch = setInterval(function () {
        const p = ZorvaPage.firstPad();
        const bits = p ? ZorvaPage.padBits(p) : 0;
        const pressed = bits & ~ZorvaPage.padHeld;
        ZorvaPage.padHeld = bits;
        if (pressed && Module.calledRun) Module._zorva_web_pad_press();
      }, 4);
    },
    lostPad: function () {
      if (ZorvaPage.firstPad()) return;
      ZorvaPage.padKnown = false;
      clearInterval(ZorvaPage.padWatch);
      ZorvaPage.padWatch = 0;
      ZorvaPage.padHeld = 0;
    },
  },

  // The image is a view of the back end's converted frame in the game's
  // memory, made again only when the memory grew (a long watched
  // recording): only the changed rows go onto the canvas, with no copy and
  // nothing allocated a frame.
  // A canvas whose context was lost and restored comes back blank, so it
  // gets the whole image again.
  zorva_web_present__deps: ['$ZorvaPage'],
  zorva_web_present: function (rgba, firstRow, rowCount) {
    // A grown memory is a new buffer and leaves the old view empty.
    if (ZorvaPage.imageAt !== rgba || ZorvaPage.image.data.buffer !== HEAPU8.buffer) {
      ZorvaPage.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
      ZorvaPage.imageAt = rgba;
    }
    ZorvaPage.context.putImageData(ZorvaPage.image, 0, 0, 0, firstRow, 640, rowCount);
  },

  zorva_web_place_canvas__deps: ['$ZorvaPage'],
  zorva_web_place_canvas: function (x, y, w, h) {
    const ratio = window.devicePixelRatio || 1;
    const style = ZorvaPage.canvas.style;
    style.left = (x / ratio) + 'px';
    style.top = (y / ratio) + 'px';
    style.width = (w / ratio) + 'px';
    style.height = (h / ratio) + 'px';
    if (Module.zorvaTouch) Module.zorvaTouch.placeBar(x / ratio, y / ratio, w / ratio, h / ratio);
    else if (Module.zorvaAside) Module.zorvaAside.place(x / ratio, y / ratio, w / ratio, h / ratio);
  },

  // On a touch screen the page keeps a band beside the picture for its bar
  // of buttons (controls.js says how wide).
  zorva_web_picture_area: function (rect) {
    if (!Module.zorvaTouch) return 0;
    const ratio = window.devicePixelRatio || 1;
    const area = Module.zorvaTouch.pictureArea(window.innerWidth, window.innerHeight);
    for (let i = 0; i < 4; ++i) HEAP32[(rect >> 2) + i] = Math.round(area[i] * ratio);
    return 1;
  },

  // On a desktop: the room the page's buttons beside the picture need (full
  // screen, a watched recording's Close), device pixels; 0 when none shows.
  zorva_web_aside_size: function (size) {
    const need = Module.zorvaAside ? Module.zorvaAside.size() : null;
    if (!need) return 0;
    const ratio = window.devicePixelRatio || 1;
    HEAP32[size >> 2] = Math.ceil(need[0] * ratio);
    HEAP32[(size >> 2) + 1] = Math.ceil(need[1] * ratio);
    return 1;
  },

  // Values are clamped and rounded here; a page's controller may report
  // anything. Until a controller was seen, the browser is asked only every
  // 60th turn (and when it tells of one), since asking costs as much as a
  // good part of a turn.
  zorva_web_read_pad__deps: ['$ZorvaPage'],
  zorva_web_read_pad: function (reading) {
    if (!ZorvaPage.padKnown && ZorvaPage.padLooks++ % 60 !== 0) return 0;
    const p = ZorvaPage.firstPad();
    if (!p) return 0;
    ZorvaPage.sawPad();
    const unit = (v) => (typeof v === 'number' && isFinite(v)) ? Math.max(-1, Math.min(1, v)) : 0;
    const axes = p.axes || [];
    const buttons = p.buttons || [];
    const value = (b) => (b && typeof b === 'object' ? b.value : 0);
    const at = reading >> 2;
    HEAP32[at] = Math.round(unit(axes[0]) * 32767);
    HEAP32[at + 1] = Math.round(unit(axes[1]) * 32767);
    HEAP32[at + 2] = Math.max(0, Math.round(unit(value(buttons[6])) * 32767));
    HEAP32[at + 3] = Math.max(0, Math.round(unit(value(buttons[7])) * 32767));
    HEAP32[at + 4] = ZorvaPage.padBits(p);
    return 1;
  },

  zorva_web_name_field_focused: function () {
    return document.activeElement === document.getElementById('name') ? 1 : 0;
  },

  zorva_web_flow: function (flow) {
    if (Module.zorvaFlow) Module.zorvaFlow(flow);
  },

  // The game's name bytes are Latin-1 (its font's characters).
  zorva_web_name: function (name) {
    let text = '';
    for (let i = 0; i < 20 && HEAPU8[name + i]; ++i) text += String.fromCharCode(HEAPU8[name + i]);
    if (Module.zorvaName) Module.zorvaName(text);
  },

  zorva_web_set_cursor: function (visible) {
    document.getElementById('stage').style.cursor = visible ? 'default' : 'none';
  },

  zorva_web_message_box: function (caption, text) {
    Module.zorvaShowDialog(UTF8ToString(caption), UTF8ToString(text));
  },

  zorva_web_debug: function (text) {
    console.debug('zorva: ' + UTF8ToString(text));
  },

  zorva_web_ended: function (code) {
    Module.zorvaEnded(code);
  },

  zorva_web_window_width: function () {
    return Math.round(window.innerWidth * (window.devicePixelRatio || 1));
  },
  zorva_web_window_height: function () {
    return Math.round(window.innerHeight * (window.devicePixelRatio || 1));
  },
  zorva_web_device_pixel_ratio: function () { return window.devicePixelRatio || 1; },

  zorva_web_storage_read__deps: ['$ZorvaPage'],
  zorva_web_storage_read: function (name, image, size) {
    let text = null;
    try { text = window.localStorage.getItem(ZorvaPage.storageKey(UTF8ToString(name))); } catch (e) {}
    if (text === null) return -1;
    const count = Math.min(size, text.length);
    for (let i = 0; i < count; ++i) HEAPU8[image + i] = text.charCodeAt(i) & 255;
    return count;
  },

  zorva_web_storage_write__deps: ['$ZorvaPage'],
  zorva_web_storage_write: function (name, image, size) {
    let text = '';
    for (let i = 0; i < size; ++i) text += String.fromCharCode(HEAPU8[image + i]);
    try {
      window.localStorage.setItem(ZorvaPage.storageKey(UTF8ToString(name)), text);
      return 1;
    } catch (e) {
      return 0;  // storage full or forbidden: the old bytes stay
    }
  },

  // Copies: the game's memory is its own again once the call returns.
  // The name is the game's Latin-1 bytes, 20 at most.
  zorva_web_recording_keep: function (bytes, size, before, after, kills, points, name, ended) {
    if (!Module.zorvaKeepRecording) return;
    let text = '';
    for (let i = 0; i < 20 && HEAPU8[name + i]; ++i) text += String.fromCharCode(HEAPU8[name + i]);
    Module.zorvaKeepRecording({
      bytes: HEAPU8.slice(bytes, bytes + size),
      before: HEAPU8.slice(before, before + 280),
      after: HEAPU8.slice(after, after + 280),
      kills: kills,
      points: points,
      name: text,
      ended: ended !== 0,
    });
  },

  zorva_web_watch_ended: function (state, verify, stopped) {
    Module.zorvaWatchEnded(UTF8ToString(state), UTF8ToString(verify), stopped !== 0);
  },

  zorva_web_watch_refused: function (reason) {
    Module.zorvaWatchRefused(UTF8ToString(reason));
  },

  zorva_web_audio_open__deps: ['$ZorvaPage'],
  zorva_web_audio_open: function (rate) {
    const audio = Module.zorvaAudio;
    if (!audio || !audio.open(rate)) return 0;
    ZorvaPage.audio = audio;
    return 1;
  },
  zorva_web_audio_buffered__deps: ['$ZorvaPage'],
  zorva_web_audio_buffered: function () {
    return ZorvaPage.audio ? ZorvaPage.audio.buffered() : 0;
  },
  zorva_web_audio_push__deps: ['$ZorvaPage'],
  zorva_web_audio_push: function (stereo, frames) {
    if (!ZorvaPage.audio) return 0;
    return ZorvaPage.audio.push(HEAP16, stereo >> 1, frames);
  },
  // Only the shared ring can take frames back: its write index is this
  // thread's alone, and the worklet reads up to wherever it stands; the
  // frames taken back are written again in place (audio_ring.js).
  zorva_web_audio_can_take_back__deps: ['$ZorvaPage'],
  zorva_web_audio_can_take_back: function () {
    return ZorvaPage.audio && ZorvaPage.audio.shared ? 1 : 0;
  },
  zorva_web_audio_take_back__deps: ['$ZorvaPage'],
  zorva_web_audio_take_back: function (frames) {
    if (ZorvaPage.audio) ZorvaPage.audio.takeBack(frames);
  },
  zorva_web_audio_close__deps: ['$ZorvaPage'],
  zorva_web_audio_close: function () {
    if (ZorvaPage.audio) ZorvaPage.audio.close();
    ZorvaPage.audio = null;
  },
});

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
      ZorvaPage.context = ZorvaPage.canvas.getContext('2d', { alpha: false });
      ZorvaPage.canvas.addEventListener('contextrestored', function () {
        if (ZorvaPage.image) ZorvaPage.context.putImageData(ZorvaPage.image, 0, 0);
      });
    },
    // Bytes kept in local storage as Latin-1 text, one character a byte.
    storageKey: function (name) { return 'ZORVA/' + name; },
  },

  // The image is a view of the back end's converted frame in the game's
  // memory (which never grows, so the view stays valid): only the changed
  // rows go onto the canvas, with no copy and nothing allocated a frame.
  // A canvas whose context was lost and restored comes back blank, so it
  // gets the whole image again.
  zorva_web_present__deps: ['$ZorvaPage'],
  zorva_web_present: function (rgba, firstRow, rowCount) {
    if (ZorvaPage.imageAt !== rgba) {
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
  },

  // On a touch screen a band on two sides of the picture is kept for the
  // page's buttons: left and right when the window is wider than 4:3, above
  // and below when narrower, so the picture stays centred.
  zorva_web_picture_area: function (rect) {
    if (!Module.zorvaTouch) return 0;
    const ratio = window.devicePixelRatio || 1;
    const w = window.innerWidth, h = window.innerHeight, band = Module.zorvaTouch.band;
    let area;
    if (w * 3 >= h * 4) area = [band, 0, Math.max(1, w - 2 * band), h];
    else area = [0, band, w, Math.max(1, h - 2 * band)];
    for (let i = 0; i < 4; ++i) HEAP32[(rect >> 2) + i] = Math.round(area[i] * ratio);
    return 1;
  },

  // Values are clamped and rounded here; a page's controller may report
  // anything.
  zorva_web_read_pad: function (reading) {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    let p = null;
    for (const g of pads || []) if (g && g.connected) { p = g; break; }
    if (!p) return 0;
    const unit = (v) => (typeof v === 'number' && isFinite(v)) ? Math.max(-1, Math.min(1, v)) : 0;
    const axis = (i) => Math.round(unit(p.axes[i]) * 32767);
    const button = (i) => p.buttons[i] || { pressed: false, value: 0 };
    const trigger = (i) => Math.max(0, Math.round(unit(button(i).value) * 32767));
    let bits = 0;
    for (let i = 0; i < 16; ++i) if (button(i).pressed) bits |= 1 << i;
    HEAP32[reading >> 2] = axis(0);
    HEAP32[(reading >> 2) + 1] = axis(1);
    HEAP32[(reading >> 2) + 2] = trigger(6);
    HEAP32[(reading >> 2) + 3] = trigger(7);
    HEAP32[(reading >> 2) + 4] = bits;
    return 1;
  },

  zorva_web_name_field_focused: function () {
    return document.activeElement === document.getElementById('name') ? 1 : 0;
  },

  zorva_web_flow: function (flow) {
    if (Module.zorvaFlow) Module.zorvaFlow(flow);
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
    return ZorvaPage.audio.push(HEAP16.subarray(stereo >> 1, (stereo >> 1) + frames * 2), frames);
  },
  // Only the shared ring can take frames back: its write index is this
  // thread's alone, and the worklet reads up to wherever it stands.
  zorva_web_audio_can_take_back__deps: ['$ZorvaPage'],
  zorva_web_audio_can_take_back: function () {
    return ZorvaPage.audio && ZorvaPage.audio.index ? 1 : 0;
  },
  zorva_web_audio_take_back__deps: ['$ZorvaPage'],
  zorva_web_audio_take_back: function (frames) {
    if (ZorvaPage.audio && ZorvaPage.audio.index) Atomics.sub(ZorvaPage.audio.index, 0, frames);
  },
  zorva_web_audio_close__deps: ['$ZorvaPage'],
  zorva_web_audio_close: function () {
    if (ZorvaPage.audio) ZorvaPage.audio.close();
    ZorvaPage.audio = null;
  },
});

'use strict';
// The page around the program: the canvas and its sharp scaling, the layout for a desktop, a phone
// or a tablet, keys from the keyboard, gestures (the touch key pad, a click or tap on a label, the
// wheel and a finger on a page, the page's close control), full screen, files given to it, and
// the end of the program. The program (C++) calls in through window.quillmoorPage and takes the
// keys and gestures from it at its frame edges, where they become key presses; the page never
// calls the program, so nothing runs inside it while it sleeps.
(function () {
  const COLUMNS = 80, ROWS = 25;
  const params = new URLSearchParams(location.search);
  const testFrame = params.get('frame');
  const stats = params.has('stats') ? {edges: [], late: [], firstFrame: null} : null;

  const body = document.body;
  const stage = document.getElementById('stage');
  const view = document.getElementById('screen');
  const viewContext = view.getContext('2d', {alpha: false});
  // The program's frame, as wide as the VGA draws it (720, or 640 with 8-dot characters), is
  // `image`, a view of the program's memory. A view canvas of the picture's own size takes it
  // as it is; a larger one holds it enlarged by whole factors (nearest neighbour), drawn from a
  // canvas of the picture's size. The browser scales the view the rest of the way to the 4:3 box
  // linearly, as the window does.
  let pictureW = 720, pictureH = 400;
  const source = document.createElement('canvas');
  source.width = pictureW;
  source.height = pictureH;
  const sourceContext = source.getContext('2d', {alpha: false});
  const enlarged = () => view.width !== pictureW || view.height !== pictureH;
  // The canvas that holds the picture at its own size.
  const picture = () => enlarged() ? source : view;

  let image = null;
  let dirtyFirst = Infinity, dirtyEnd = 0, newestAt = 0;
  let layoutDue = true, animationRequested = false, iconDone = false;

  function stored(name) {
    try {
      return localStorage.getItem(name);
    } catch (e) {
      return null;  // storage may be off for file:// pages
    }
  }
  function store(name, value) {
    try {
      localStorage.setItem(name, value);
    } catch (e) {
      // As above: the choice holds for this visit only.
    }
  }

  // Where the picture goes. On a touch screen held upright the picture takes the screen's width
  // and the key pad the room under it; held sideways, the screen's height and the pad beside it;
  // with too little room for the pad either way, the pad lies over the picture behind a toggle.
  // A desktop has no pad: the picture fills the window.
  const touch = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  const PAD_ROOM = 200;  // CSS pixels the pad needs under or beside the picture
  function arrange() {
    const w = window.innerWidth, h = window.innerHeight;
    let mode = 'desktop';
    if (touch) {
      if (h >= w) {
        mode = h - w * 3 / 4 >= PAD_ROOM ? 'stacked' : 'overlay';
      } else {
        mode = w - h * 4 / 3 >= PAD_ROOM ? 'side' : 'overlay';
      }
    }
    for (const m of ['desktop', 'stacked', 'side', 'overlay']) body.classList.toggle(m, m === mode);
    body.classList.toggle('touch', touch);
    padToggle.hidden = mode !== 'overlay';
  }

  // "fill": the largest 4:3 box; "whole": the largest box whose width is a whole multiple of the
  // picture's, so that its columns are never blended (offered where that is a different size).
  let fit = stored('quillmoor-fit') === 'whole' ? 'whole' : 'fill';
  const fitButton = document.getElementById('fit');
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const areaW = Math.floor(stage.clientWidth * ratio), areaH = Math.floor(stage.clientHeight * ratio);
    let w = areaW, h = Math.floor(areaW * 3 / 4);
    if (h > areaH) {
      h = areaH;
      w = Math.floor(areaH * 4 / 3);
    }
    const baseW = pictureW, baseH = pictureW * 3 / 4;
    const k = Math.floor(Math.min(areaW / baseW, areaH / baseH));
    const whole = k >= 1 && w !== baseW * k;
    fitButton.hidden = !whole;
    fitButton.textContent = fit === 'whole' ? `size: \u00D7${k}` : 'size: fill';
    fitButton.title = fit === 'whole' ? 'the picture at a whole multiple of its size: click to fill'
                                      : 'the picture filling the room: click for a whole multiple';
    if (whole && fit === 'whole') {
      w = baseW * k;
      h = Math.round(baseH * k);
    }
    w = Math.max(w, 4);
    h = Math.max(h, 3);
    const kx = Math.max(1, Math.floor(w / pictureW)), ky = Math.max(1, Math.floor(h / pictureH));
    if (view.width !== pictureW * kx || view.height !== pictureH * ky) {
      view.width = pictureW * kx;
      view.height = pictureH * ky;
    }
    view.style.width = w / ratio + 'px';
    view.style.height = h / ratio + 'px';
    view.style.left = Math.floor((areaW - w) / 2) / ratio + 'px';
    view.style.top = Math.floor((areaH - h) / 2) / ratio + 'px';
    viewContext.imageSmoothingEnabled = false;
  }
  fitButton.addEventListener('click', e => {
    e.currentTarget.blur();
    fit = fit === 'whole' ? 'fill' : 'whole';
    store('quillmoor-fit', fit);
    relayout();
  });

  // Puts rows [first, end) of the picture on the view.
  function paint(first, end) {
    if (!enlarged()) {
      viewContext.putImageData(image, 0, 0, 0, first, pictureW, end - first);
      return;
    }
    sourceContext.putImageData(image, 0, 0, 0, first, pictureW, end - first);
    const ky = view.height / pictureH;
    viewContext.drawImage(source, 0, first, pictureW, end - first, 0, first * ky, view.width,
                          (end - first) * ky);
  }

  function drawNow() {
    if (layoutDue) {
      layoutDue = false;
      layout();
      dirtyFirst = 0;
      dirtyEnd = pictureH;
    }
    if (dirtyEnd > dirtyFirst && image) {
      paint(dirtyFirst, dirtyEnd);
      if (stats) {
        stats.late.push(performance.now() - newestAt);
        if (stats.firstFrame === null) stats.firstFrame = performance.now();
      }
      dirtyFirst = Infinity;
      dirtyEnd = 0;
    }
  }

  // While the picture changes every frame (the bar's colour, a scroll), the program's sleep until
  // its next frame ends at the first animation frame at or after that frame's time, the one that
  // shows it: the browser wakes the page for its animation frames anyway, and a timer of the
  // program's own at 70 Hz beside them would cost as much again as the program. The frames due
  // run in that animation frame and are drawn in it. Out of sight the animation frames stop, and
  // so does the program, as it should. A still picture: a timer.
  let waiter = null, shownSinceSleep = false;
  function sleep(ms, wakeUp) {
    const animating = shownSinceSleep;
    shownSinceSleep = false;
    if (animating) {
      waiter = {due: performance.now() + ms, wakeUp};
      schedule();
    } else {
      setTimeout(wakeUp, ms);
    }
  }
  // The same, but on a still page: a key change, a loss of focus or a restart ends it early.
  function doze(ms, wakeUp) {
    const timer = setTimeout(wake, ms);
    function wake() {
      clearTimeout(timer);
      window.quillmoorPage.wake = null;
      wakeUp();
    }
    window.quillmoorPage.wake = wake;
  }

  function onAnimationFrame() {
    animationRequested = false;
    if (waiter && performance.now() >= waiter.due) {
      const wakeUp = waiter.wakeUp;
      waiter = null;
      wakeUp();  // the program runs the frames due, until it sleeps again
    }
    drawNow();
    if (waiter) schedule();
  }

  function schedule() {
    if (!animationRequested) {
      animationRequested = true;
      requestAnimationFrame(onAnimationFrame);
    }
  }

  function relayout() {
    arrange();
    layoutDue = true;
    schedule();
  }
  new ResizeObserver(() => {
    layoutDue = true;
    schedule();
  }).observe(stage);
  window.addEventListener('resize', relayout);
  // A move to a screen of another pixel density changes no CSS size.
  (function watchDensity() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`)
        .addEventListener('change', () => {
          relayout();
          watchDensity();
        }, {once: true});
  })();

  // The favicon: the quill of the menu's picture (a square on the 4:3 screen), once it is there.
  function makeIcon() {
    iconDone = true;
    const icon = document.createElement('canvas');
    icon.width = icon.height = 32;
    const c = icon.getContext('2d');
    c.imageSmoothingEnabled = true;
    c.drawImage(picture(), 180, 170, 216, 160, 0, 0, 32, 32);
    document.getElementById('icon').href = icon.toDataURL('image/png');
  }

  // Keys: KeyboardEvent.code to USB HID usage; the shared key table in the program does the rest.
  const USAGE = {
    Enter: 0x28, Escape: 0x29, Backspace: 0x2A, Tab: 0x2B, Space: 0x2C, Minus: 0x2D, Equal: 0x2E,
    BracketLeft: 0x2F, BracketRight: 0x30, Backslash: 0x31, Semicolon: 0x33, Quote: 0x34,
    Backquote: 0x35, Comma: 0x36, Period: 0x37, Slash: 0x38, CapsLock: 0x39, PrintScreen: 0x46,
    ScrollLock: 0x47, Pause: 0x48, Insert: 0x49, Home: 0x4A, PageUp: 0x4B, Delete: 0x4C, End: 0x4D,
    PageDown: 0x4E, ArrowRight: 0x4F, ArrowLeft: 0x50, ArrowDown: 0x51, ArrowUp: 0x52,
    NumLock: 0x53, NumpadDivide: 0x54, NumpadMultiply: 0x55, NumpadSubtract: 0x56,
    NumpadAdd: 0x57, NumpadEnter: 0x58, Numpad0: 0x62, NumpadDecimal: 0x63, IntlBackslash: 0x64,
    ContextMenu: 0x65, ControlLeft: 0xE0, ShiftLeft: 0xE1, AltLeft: 0xE2, MetaLeft: 0xE3,
    ControlRight: 0xE4, ShiftRight: 0xE5, AltRight: 0xE6, MetaRight: 0xE7,
  };
  for (let i = 0; i < 26; ++i) USAGE['Key' + String.fromCharCode(65 + i)] = 0x04 + i;
  for (let i = 1; i <= 9; ++i) USAGE['Digit' + i] = 0x1D + i;
  USAGE.Digit0 = 0x27;
  for (let i = 1; i <= 12; ++i) USAGE['F' + i] = 0x39 + i;
  for (let i = 1; i <= 9; ++i) USAGE['Numpad' + i] = 0x58 + i;
  // The keys the program reads: the page must not act on them (scroll, move focus).
  const PROGRAM_KEYS = new Set([
    'Escape', 'Tab', 'Enter', 'NumpadEnter', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
    'Home', 'End', 'PageUp', 'PageDown', 'Numpad1', 'Numpad2', 'Numpad3', 'Numpad4', 'Numpad6',
    'Numpad7', 'Numpad8', 'Numpad9',
  ]);
  const DOWN = 0, REPEAT = 1, UP = 2;
  const keyQueue = [];
  // Each key held, by its code, with the usage it went to the program as.
  const held = new Map();
  let focusLost = false, ended = false, restart = false;

  // Gestures, packed as kind << 24 | (value + 2^23), in the kinds the program knows.
  const PAD_DOWN = 1, PAD_UP = 2, OPEN_AT = 3, SCROLL = 4, FLING = 5, CLOSE_PAGE = 6;
  const gestureQueue = [];
  function gesture(kind, value) {
    gestureQueue.push(kind << 24 | (value + 0x800000));
    wakeProgram();
  }

  // Ends the program's doze on a still page, so that it takes the key at once.
  function wakeProgram() {
    if (window.quillmoorPage.wake) window.quillmoorPage.wake();
  }
  function send(usage, change) {
    keyQueue.push(change << 16 | usage);
    wakeProgram();
  }
  // Shift+Tab is the way back a person means: the program reads Tab alone, as Right, so the page
  // gives Left for it.
  function press(code, shift) {
    const usage = held.has(code) ? held.get(code)
                                 : code === 'Tab' && shift ? USAGE.ArrowLeft : USAGE[code];
    if (usage === undefined) return;
    send(usage, held.has(code) ? REPEAT : DOWN);
    held.set(code, usage);
  }
  function release(code) {
    if (!held.has(code)) return;
    send(held.get(code), UP);
    held.delete(code);
  }
  function releaseAll() {
    held.clear();
    gestureQueue.length = 0;
    focusLost = true;
    wakeProgram();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // The line of keys under the picture says what this screen takes.
  const keysLine = document.getElementById('keys');
  const keysText = keysLine.querySelector('span');
  const showKeys = document.getElementById('show-keys');
  const HELP = touch
      ? 'tap an item to open it \u00B7 swipe to scroll, flick for a screenful \u00B7 ' +
        '\u00D7 close or Esc closes a page \u00B7 Esc on the menu quits'
      : 'arrows move \u00B7 Enter or a click opens \u00B7 Esc closes, and quits on the menu \u00B7 ' +
        'Home End PgUp PgDn \u00B7 the wheel scrolls \u00B7 F11 full screen \u00B7 drop .ans ' +
        'files here to view them';
  const ENDED_HELP = touch ? 'start again, or open files to view them'
                           : 'Enter starts again \u00B7 drop .ans files here to view them';
  function setHelp(text) {
    keysText.textContent = text;
  }
  function setKeysHidden(hidden) {
    keysLine.hidden = hidden;
    showKeys.hidden = !hidden;
    relayout();
  }
  document.getElementById('hide-keys').addEventListener('click', () => {
    setKeysHidden(true);
    store('quillmoor-keys', 'hidden');
  });
  showKeys.addEventListener('click', e => {
    e.currentTarget.blur();
    setKeysHidden(false);
    store('quillmoor-keys', 'shown');
  });

  const again = document.getElementById('again');
  function startAgain() {
    if (!ended) return;
    ended = false;
    restart = true;
    again.hidden = true;
    wakeProgram();
  }
  again.addEventListener('click', startAgain);

  // Files dropped onto the page or chosen with its control: read whole, then handed to the
  // program, which opens them as the viewer opens files given on its command line (a .zip as a
  // folder). The name goes over as UTF-8 bytes. A file that cannot be read is handed over with
  // the reason, to be listed with the rest.
  let givenFiles = null;
  const message = document.getElementById('message');
  const messageText = message.querySelector('span');
  const encoder = new TextEncoder();
  function give(fileList) {
    const chosen = Array.from(fileList || []);
    if (!chosen.length) return;
    // A folder dropped from the desktop comes as a file that cannot be read.
    Promise.allSettled(chosen.map(f => f.arrayBuffer())).then(results => {
      givenFiles = chosen.map((f, i) => ({
        name: encoder.encode(f.name),
        bytes: results[i].status === 'fulfilled' ? new Uint8Array(results[i].value) : null,
        problem: encoder.encode(results[i].status === 'fulfilled' ? '' : 'cannot read'),
      }));
      wakeProgram();
    });
  }
  function showMessage(text) {
    messageText.textContent = text;
    message.hidden = text === '';
  }
  document.getElementById('dismiss').addEventListener('click', () => showMessage(''));
  const fileInput = document.getElementById('files');
  // The buttons let go of the focus, or Space would press them again.
  document.getElementById('open').addEventListener('click', e => {
    e.currentTarget.blur();
    fileInput.click();
  });
  fileInput.addEventListener('change', () => {
    give(fileInput.files);
    fileInput.value = '';
  });
  const dropHint = document.getElementById('drop');
  const carriesFiles = e => e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files');
  window.addEventListener('dragover', e => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
    dropHint.hidden = false;
  });
  window.addEventListener('dragleave', e => {
    if (e.relatedTarget === null) dropHint.hidden = true;
  });
  window.addEventListener('drop', e => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    dropHint.hidden = true;
    give(e.dataTransfer.files);
  });

  window.addEventListener('keydown', e => {
    if (e.code === 'F11' || (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter'))) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (PROGRAM_KEYS.has(e.code) && !e.ctrlKey && !e.metaKey) e.preventDefault();
    if (ended) {
      if ((e.code === 'Enter' || e.code === 'NumpadEnter') && !e.repeat) startAgain();
      return;
    }
    press(e.code, e.shiftKey);
  });
  window.addEventListener('keyup', e => {
    if (PROGRAM_KEYS.has(e.code)) e.preventDefault();
    release(e.code);
  });
  window.addEventListener('blur', releaseAll);
  window.addEventListener('pagehide', releaseAll);
  // Out of sight the program runs no frame; back in sight it takes up at once.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) releaseAll();
    wakeProgram();
  });
  const fullscreenButton = document.getElementById('fullscreen');
  fullscreenButton.hidden = !document.fullscreenEnabled;
  fullscreenButton.addEventListener('click', e => {
    e.currentTarget.blur();
    toggleFullscreen();
  });

  // The labels the program's screen shows ([row, col, width] each), or null while a page is on
  // the screen; undefined until the program has drawn its first bar screen.
  let labels;
  const closeButton = document.getElementById('close');
  function onPage() {
    return !ended && labels === null;
  }
  closeButton.addEventListener('click', e => {
    e.currentTarget.blur();
    if (!onPage()) return;
    closeButton.hidden = true;
    gesture(CLOSE_PAGE, 0);
  });

  // The cell of the label under a point, or, within `reach` CSS pixels, of the nearest label: a
  // phone shows a label row some 12 pixels tall, less than a fingertip.
  function labelAt(x, y, reach = 0) {
    if (!labels) return null;
    const r = view.getBoundingClientRect();
    const cellW = r.width / COLUMNS, cellH = r.height / ROWS;
    let best = null;
    for (const [row, col, width] of labels) {
      const left = r.left + col * cellW, top = r.top + row * cellH;
      const dx = Math.max(left - x, 0, x - (left + width * cellW));
      const dy = Math.max(top - y, 0, y - (top + cellH));
      const distance = Math.hypot(dx, dy);
      if (distance <= reach && (best === null || distance < best.distance)) {
        const at = Math.floor((x - r.left) / cellW);
        best = {col: Math.min(col + width - 1, Math.max(col, at)), row, distance};
      }
    }
    return best && [best.col, best.row];
  }

  // On the picture: a click or tap on a label opens it; on a page the wheel and a finger scroll it
  // (the finger's way is the page's, as a page on a touch screen moves), and a quick flick moves
  // it a screenful. A tap on a page does nothing: only the close control closes it.
  const TAP_SLOP = 10;           // CSS pixels a tap may wander
  const TAP_REACH = 12;          // and miss a label by, with a finger
  const FLICK_SPEED = 1.0;       // CSS pixels a millisecond, for a flick
  const FLICK_MS = 100;          // over the finger's last moves
  const FLICK_REST_MS = 50;      // a finger still for longer before it lifts made no flick
  let finger = null, wheelOwed = 0;
  function halfRowPixels() {
    return view.getBoundingClientRect().height / (ROWS * 2);
  }
  function scrollBy(pixels) {
    if (!onPage()) return;
    finger.owed += pixels / halfRowPixels();
    const whole = Math.trunc(finger.owed);
    if (whole !== 0) {
      finger.owed -= whole;
      gesture(SCROLL, whole);
    }
  }
  view.addEventListener('pointermove', e => {
    if (e.pointerType === 'mouse' && !finger) {
      view.classList.toggle('label', labelAt(e.clientX, e.clientY) !== null);
    }
    if (!finger || finger.id !== e.pointerId) return;
    if (!finger.moved && Math.hypot(e.clientX - finger.x, e.clientY - finger.y) > TAP_SLOP) {
      finger.moved = true;
    }
    // Once it is a swipe, the page follows the finger from where it first touched.
    if (finger.moved && finger.swipes) {
      scrollBy(finger.scrolledY - e.clientY);
      finger.scrolledY = e.clientY;
    }
    finger.track.push([e.timeStamp, e.clientY]);
    while (e.timeStamp - finger.track[0][0] > FLICK_MS) finger.track.shift();
  });
  view.addEventListener('pointerdown', e => {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    e.preventDefault();
    view.setPointerCapture(e.pointerId);
    finger = {id: e.pointerId, x: e.clientX, y: e.clientY, scrolledY: e.clientY, moved: false,
              owed: 0, swipes: e.pointerType !== 'mouse', track: [[e.timeStamp, e.clientY]]};
  });
  view.addEventListener('pointerup', e => {
    if (!finger || finger.id !== e.pointerId) return;
    const f = finger;
    finger = null;
    if (!f.moved) {
      const cell = ended ? null : labelAt(e.clientX, e.clientY, f.swipes ? TAP_REACH : 0);
      if (cell) gesture(OPEN_AT, cell[1] << 8 | cell[0]);
      return;
    }
    // The finger's speed over its last moves: a flick lifts while it still moves fast.
    if (!f.swipes || !onPage()) return;
    const [t1, y1] = f.track[f.track.length - 1];
    const recent = f.track.filter(([t]) => t1 - t <= FLICK_MS);
    if (e.timeStamp - t1 > FLICK_REST_MS || recent.length < 2) return;
    const [t0, y0] = recent[0];
    const speed = (y1 - y0) / Math.max(1, t1 - t0);
    if (Math.abs(speed) >= FLICK_SPEED) gesture(FLING, speed < 0 ? 1 : 0);
  });
  view.addEventListener('pointercancel', () => {
    finger = null;
  });
  stage.addEventListener('wheel', e => {
    if (e.ctrlKey) return;  // the browser's zoom
    e.preventDefault();
    if (!onPage()) return;
    const unit = e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? view.clientHeight : 1;
    wheelOwed += e.deltaY * unit / halfRowPixels();
    const whole = Math.trunc(wheelOwed);
    if (whole !== 0) {
      wheelOwed -= whole;
      gesture(SCROLL, whole);
    }
  }, {passive: false});
  view.addEventListener('contextmenu', e => {
    if (touch) e.preventDefault();
  });

  // The key pad, on touch screens: each touch is a gesture, which the program makes one press of,
  // or a held key when the finger stays.
  const keypad = document.getElementById('keypad');
  const padToggle = document.getElementById('pad');
  if (touch) {
    keypad.hidden = false;
    for (const button of keypad.querySelectorAll('button')) {
      const code = button.dataset.code;
      let down = false;
      const up = e => {
        e.preventDefault();
        button.classList.remove('pressed');
        if (down) gesture(PAD_UP, USAGE[code]);
        down = false;
      };
      button.addEventListener('pointerdown', e => {
        e.preventDefault();
        button.setPointerCapture(e.pointerId);
        button.classList.add('pressed');
        if (ended) {
          if (code === 'Enter') startAgain();
          return;
        }
        down = true;
        gesture(PAD_DOWN, USAGE[code]);
      });
      button.addEventListener('pointerup', up);
      button.addEventListener('pointercancel', up);
      button.addEventListener('contextmenu', e => e.preventDefault());
    }
    padToggle.addEventListener('click', e => {
      e.currentTarget.blur();
      const shown = body.classList.toggle('pad-shown');
      padToggle.setAttribute('aria-pressed', String(shown));
    });
  }

  setHelp(HELP);
  if (stored('quillmoor-keys') === 'hidden') setKeysHidden(true);
  arrange();

  // Zips, read by fflate (the zip reader bundled into the page): the index without unpacking
  // anything, then one member at a time as the list asks for it, and only when its entry says it
  // holds less than `cap` bytes. The program hands over views of its own memory.
  const NO_TEXT = new Uint8Array(0);
  window.quillmoorZip = {
    members: [],
    error: NO_TEXT,
    content: null,
    index(view, max) {
      this.members = [];
      let more = false;
      try {
        fflate.unzipSync(view, {filter: f => {
          if (this.members.length === max) {
            more = true;
            throw new Error('more entries than a list holds');
          }
          const method = f.compression === 0 || f.compression === 8 ? '' :
            'packed by method ' + f.compression + ', which is not read here';
          this.members.push({name: encoder.encode(f.name), size: f.originalSize,
                             problem: encoder.encode(method)});
          return false;
        }});
        return this.members.length;
      } catch (e) {
        this.error = encoder.encode(more ? 'more than ' + max.toLocaleString('en-US') + ' entries' :
                                    'not a zip read here: ' + (e.message || e));
        return -1;
      }
    },
    text(member, which) {
      if (member < 0) return this.error;
      return which === 0 ? this.members[member].name : this.members[member].problem;
    },
    read(view, member, cap) {
      let at = 0;
      try {
        const out = fflate.unzipSync(view, {filter: f => at++ === member && f.originalSize < cap});
        const names = Object.keys(out);
        if (names.length !== 1) {
          this.error = encoder.encode('too large');
          return -1;
        }
        this.content = out[names[0]];
        return this.content.length;
      } catch (e) {
        this.error = encoder.encode(String(e.message || e));
        return -1;
      }
    },
    take(heap, to) {
      heap.set(this.content, to);
      this.content = null;
    },
  };

  window.quillmoorPage = {
    // The canvas holding the picture at its own size, for the tests to read.
    get source() {
      return picture();
    },
    stats,
    testShown: null,
    wake: null,
    sleep,
    doze,
    takeKey() {
      return keyQueue.length ? keyQueue.shift() : -1;
    },
    takeGesture() {
      return gestureQueue.length ? gestureQueue.shift() : -1;
    },
    takeFocusLost() {
      const lost = focusLost;
      focusLost = false;
      return lost ? 1 : 0;
    },
    frameEdge(frame) {
      if (stats) stats.edges.push([frame, performance.now()]);
    },
    cells: null,
    labels: undefined,
    showLabels(list) {
      const next = list === null ? null : [];
      for (let i = 0; list && i < list.length; i += 3) next.push(list.slice(i, i + 3));
      // A frame without a bar before the first one is the program starting, not a page.
      if (next === null && labels === undefined) return;
      labels = this.labels = next;
      closeButton.hidden = !onPage();
      if (!next) view.classList.remove('label');
    },
    showRows(buffer, at, width, height, first, end, frame, cellsAt) {
      if (!this.cells || this.cells.buffer !== buffer || this.cells.byteOffset !== cellsAt) {
        this.cells = new Uint8Array(buffer, cellsAt, COLUMNS * (ROWS + 1) * 2);
      }
      if (pictureW !== width || pictureH !== height) {
        source.width = pictureW = width;
        source.height = pictureH = height;
        image = null;
        layoutDue = true;
      }
      if (!image || image.data.buffer !== buffer || image.data.byteOffset !== at) {
        image = new ImageData(new Uint8ClampedArray(buffer, at, width * height * 4), width, height);
      }
      dirtyFirst = Math.min(dirtyFirst, first);
      dirtyEnd = Math.max(dirtyEnd, end);
      newestAt = performance.now();
      shownSinceSleep = true;
      if (!iconDone && testFrame === null && frame >= 4) {
        drawNow();
        makeIcon();
      }
      schedule();
    },
    get files() {
      return givenFiles;
    },
    set files(value) {
      givenFiles = value;
    },
    showMessage(utf8) {
      showMessage(new TextDecoder().decode(utf8));
    },
    programStarted() {
      ended = false;
      again.hidden = true;
      labels = this.labels = undefined;
      setHelp(HELP);
    },
    programEnded() {
      ended = true;
      held.clear();
      keyQueue.length = 0;
      gestureQueue.length = 0;
      labels = this.labels = undefined;
      closeButton.hidden = true;
      view.classList.remove('label');
      again.hidden = false;
      setHelp(ENDED_HELP);
    },
    takeRestart() {
      const r = restart;
      restart = false;
      return r ? 1 : 0;
    },
    testFrameShown(frame) {
      drawNow();
      this.testShown = frame;
    },
  };

  // The virtual-clock mode for tests: the program shows one frame of a key script and stops.
  window.Module = {
    arguments: testFrame === null ? [] : ['--frame', testFrame, '--keys', params.get('keys') || '',
                                          '--open', params.has('open') ? '1' : '0'],
    print() {},
    printErr(text) {
      console.error(text);
    },
  };
})();

'use strict';
// The page around the program: the canvas and its sharp scaling, keys from the keyboard and the
// touch key pad, full screen, and the end of the program. The program (C++) calls in through
// window.quillmoorPage; the page never calls the program, so nothing runs inside it while it
// sleeps.
(function () {
  const HEIGHT = 400;
  let width = 720;  // of the frame: 640 in 8-dot text, in the same 4:3 box
  const params = new URLSearchParams(location.search);
  const testFrame = params.get('frame');
  const stats = params.has('stats') ? {edges: [], late: [], firstFrame: null} : null;

  const stage = document.getElementById('stage');
  const view = document.getElementById('screen');
  const viewContext = view.getContext('2d', {alpha: false});
  // The program's 720x400 frame. The view holds it enlarged by whole factors (nearest neighbour)
  // and the browser scales that the rest of the way to the 4:3 box linearly, as the window does.
  const source = document.createElement('canvas');
  source.width = width;
  source.height = HEIGHT;
  const sourceContext = source.getContext('2d', {alpha: false});

  let image = null;
  let dirtyFirst = HEIGHT, dirtyEnd = 0, newestAt = 0;
  let layoutDue = true, animationRequested = false, iconDone = false;

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const areaW = Math.floor(stage.clientWidth * ratio), areaH = Math.floor(stage.clientHeight * ratio);
    let w = areaW, h = Math.floor(areaW * 3 / 4);
    if (h > areaH) {
      h = areaH;
      w = Math.floor(areaH * 4 / 3);
    }
    w = Math.max(w, 4);
    h = Math.max(h, 3);
    const kx = Math.max(1, Math.floor(w / width)), ky = Math.max(1, Math.floor(h / HEIGHT));
    if (view.width !== width * kx || view.height !== HEIGHT * ky) {
      view.width = width * kx;
      view.height = HEIGHT * ky;
    }
    view.style.width = w / ratio + 'px';
    view.style.height = h / ratio + 'px';
    view.style.left = Math.floor((areaW - w) / 2) / ratio + 'px';
    view.style.top = Math.floor((areaH - h) / 2) / ratio + 'px';
    viewContext.imageSmoothingEnabled = false;
  }

  // Enlarges source rows [first, end) onto the view.
  function paint(first, end) {
    const ky = view.height / HEIGHT;
    viewContext.drawImage(source, 0, first, width, end - first, 0, first * ky, view.width,
                          (end - first) * ky);
  }

  function drawNow() {
    if (layoutDue) {
      layoutDue = false;
      layout();
      paint(0, HEIGHT);
    }
    if (dirtyEnd > dirtyFirst && image) {
      sourceContext.putImageData(image, 0, 0, 0, dirtyFirst, width, dirtyEnd - dirtyFirst);
      paint(dirtyFirst, dirtyEnd);
      if (stats) {
        stats.late.push(performance.now() - newestAt);
        if (stats.firstFrame === null) stats.firstFrame = performance.now();
      }
      dirtyFirst = HEIGHT;
      dirtyEnd = 0;
    }
  }

  function onAnimationFrame() {
    animationRequested = false;
    drawNow();
  }

  function schedule() {
    if (!animationRequested) {
      animationRequested = true;
      requestAnimationFrame(onAnimationFrame);
    }
  }

  const relayout = () => {
    layoutDue = true;
    schedule();
  };
  new ResizeObserver(relayout).observe(stage);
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
    c.drawImage(source, 180, 170, 216, 160, 0, 0, 32, 32);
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
  const held = new Set();
  let focusLost = false, ended = false, restart = false;

  // Ends the program's doze on a still page, so that it takes the key at once.
  function wakeProgram() {
    if (window.quillmoorPage.wake) window.quillmoorPage.wake();
  }
  function send(code, change) {
    const usage = USAGE[code];
    if (usage === undefined) return;
    keyQueue.push(change << 16 | usage);
    wakeProgram();
  }
  function press(code) {
    send(code, held.has(code) ? REPEAT : DOWN);
    held.add(code);
  }
  function release(code) {
    if (held.delete(code)) send(code, UP);
  }
  function releaseAll() {
    held.clear();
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
    message.textContent = text;
    message.hidden = text === '';
  }
  message.addEventListener('click', () => showMessage(''));
  const fileInput = document.getElementById('files');
  // The button lets go of the focus, or Space would open the chooser again.
  document.getElementById('open').addEventListener('click', e => {
    e.currentTarget.blur();
    fileInput.click();
  });
  fileInput.addEventListener('change', () => {
    give(fileInput.files);
    fileInput.value = '';
  });
  const carriesFiles = e => e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files');
  window.addEventListener('dragover', e => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
    stage.classList.add('dragging');
  });
  window.addEventListener('dragleave', e => {
    if (e.relatedTarget === null) stage.classList.remove('dragging');
  });
  window.addEventListener('drop', e => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    stage.classList.remove('dragging');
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
    press(e.code);
  });
  window.addEventListener('keyup', e => {
    if (PROGRAM_KEYS.has(e.code)) e.preventDefault();
    release(e.code);
  });
  window.addEventListener('blur', releaseAll);
  window.addEventListener('pagehide', releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) releaseAll();
  });
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  // The key pad, on touch screens only.
  const keypad = document.getElementById('keypad');
  if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) {
    keypad.hidden = false;
    for (const button of keypad.querySelectorAll('button')) {
      const code = button.dataset.code;
      const up = e => {
        e.preventDefault();
        button.classList.remove('pressed');
        release(code);
      };
      button.addEventListener('pointerdown', e => {
        e.preventDefault();
        button.setPointerCapture(e.pointerId);
        button.classList.add('pressed');
        if (ended) {
          if (code === 'Enter') startAgain();
          return;
        }
        press(code);
      });
      button.addEventListener('pointerup', up);
      button.addEventListener('pointercancel', up);
      button.addEventListener('contextmenu', e => e.preventDefault());
    }
  }

  const keysLine = document.getElementById('keys');
  const hideKeys = () => {
    keysLine.hidden = true;
    try {
      localStorage.setItem('quillmoor-keys', 'hidden');
    } catch (e) {
      // Storage may be off for file:// pages; the line is hidden for this visit only.
    }
  };
  document.getElementById('hide-keys').addEventListener('click', hideKeys);
  try {
    if (localStorage.getItem('quillmoor-keys') === 'hidden') keysLine.hidden = true;
  } catch (e) {
    // As above.
  }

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
    source,
    stats,
    testShown: null,
    wake: null,
    takeKey() {
      return keyQueue.length ? keyQueue.shift() : -1;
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
    showRows(buffer, at, first, end, frame, cellsAt, frameWidth) {
      if (!this.cells || this.cells.buffer !== buffer || this.cells.byteOffset !== cellsAt) {
        this.cells = new Uint8Array(buffer, cellsAt, 80 * 26 * 2);
      }
      if (frameWidth !== width) {
        width = frameWidth;
        source.width = width;
        image = null;
        layoutDue = true;
      }
      if (!image || image.data.buffer !== buffer || image.data.byteOffset !== at) {
        image = new ImageData(new Uint8ClampedArray(buffer, at, width * HEIGHT * 4), width, HEIGHT);
      }
      dirtyFirst = Math.min(dirtyFirst, first);
      dirtyEnd = Math.max(dirtyEnd, end);
      newestAt = performance.now();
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
    },
    programEnded() {
      ended = true;
      held.clear();
      keyQueue.length = 0;
      again.hidden = false;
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

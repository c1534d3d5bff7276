// The page around the game (web/index.html). In order:
//   1. the data lock: one tab of the game per origin holds the player's data;
//   2. the game's .wasm and packed content downloaded, with a loading bar of the
//      bytes received;
//   3. the data folder mounted on IndexedDB and read back from it, before the
//      game reads a file;
//   4. the game started with the address's arguments, its canvas fitted to the
//      window, sharp at the device's pixel ratio;
//   5. while it runs: the data folder copied to IndexedDB after writes and when
//      the page is hidden or closed, the browser's back as the back key, the
//      sound unlocked by the first tap, and window.tilefall for tests.
(function () {
  'use strict';

  const logic = window.TilefallPageLogic;
  const script = document.currentScript;
  const config = {
    program: script.dataset.program || 'tilefall.js',
    wasm: script.dataset.wasm || 'tilefall.wasm',
    contentList: script.dataset.contentList || 'content-files.json',
    contentBase: script.dataset.contentBase || 'assets/',
    assetsDir: script.dataset.assetsDir || '/assets',
    dataDir: script.dataset.dataDir || '/tilefall',
  };
  // How many content files download at once.
  const kParallelDownloads = 8;
  // A burst of writes is copied to IndexedDB once, this long after its last write.
  const kSyncDelayMs = 250;
  // The localStorage form of the data lock: a tab renews its claim this often, and
  // a claim older than kLockStaleMs belongs to a tab that is gone.
  const kLockBeatMs = 1000;
  const kLockStaleMs = 4000;
  const kLockName = 'tilefall-data';

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingBar = document.getElementById('loading-bar');
  const loadingText = document.getElementById('loading-text');
  const soundPrompt = document.getElementById('sound-prompt');
  const message = document.getElementById('message');

  const start = logic.programStart(location.search);
  const errorLines = [];

  function showMessage(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  // --- The canvas: the window's upright shape, or a portrait box on a landscape one.

  function fitCanvas() {
    const box = logic.canvasBox(window.innerWidth, window.innerHeight);
    // Only the CSS size is set here: the game's window follows it (SDL reads it on
    // the window's resize, which reaches this listener first) and sizes the
    // drawing buffer at the device's pixel ratio.
    canvas.style.left = box.left + 'px';
    canvas.style.top = box.top + 'px';
    canvas.style.width = box.width + 'px';
    canvas.style.height = box.height + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  window.addEventListener('orientationchange', fitCanvas);
  fitCanvas();
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // --- The data lock.

  // Resolves to true when this tab holds the player's data, false when another tab does.
  function takeDataLock() {
    if (navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        navigator.locks
          .request(kLockName, { ifAvailable: true }, (lock) => {
            resolve(lock !== null);
            // Held while the tab lives: the promise never settles.
            return lock ? new Promise(() => {}) : undefined;
          })
          .catch(() => resolve(takeStorageLock()));
      });
    }
    return Promise.resolve(takeStorageLock());
  }

  // Where Web Locks are missing (an address that is not a secure context): a claim
  // in localStorage renewed every second.
  function takeStorageLock() {
    const me = Math.random().toString(36).slice(2) + Date.now().toString(36);
    const read = () => {
      try {
        return JSON.parse(localStorage.getItem(kLockName) || 'null');
      } catch (error) {
        return null;
      }
    };
    const claim = read();
    if (claim && claim.id !== me && Date.now() - claim.time < kLockStaleMs) return false;
    const beat = () => localStorage.setItem(kLockName, JSON.stringify({ id: me, time: Date.now() }));
    beat();
    setInterval(beat, kLockBeatMs);
    window.addEventListener('pagehide', () => {
      const current = read();
      if (current && current.id === me) localStorage.removeItem(kLockName);
    });
    return true;
  }

  // --- Downloads with a loading bar.

  const progress = { received: 0, announced: 0, unknown: 0 };

  function showProgress() {
    const mb = (bytes) => (bytes / (1024 * 1024)).toFixed(1);
    const total = progress.unknown === 0 && progress.announced > 0 ? progress.announced : 0;
    loadingBar.style.width = total ? Math.min(100, (100 * progress.received) / total).toFixed(1) + '%' : '0%';
    loadingText.textContent = total
      ? 'Loading ' + mb(progress.received) + ' of ' + mb(total) + ' MB'
      : 'Loading ' + mb(progress.received) + ' MB';
  }

  // The whole file as an ArrayBuffer, counting its bytes into the loading bar.
  async function download(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const length = Number(response.headers.get('Content-Length')) || 0;
    if (length) progress.announced += length;
    else progress.unknown += 1;
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      progress.received += whole.byteLength;
      if (!length) progress.unknown -= 1;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.byteLength;
      progress.received += value.byteLength;
      showProgress();
    }
    if (!length) progress.unknown -= 1;
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    return bytes.buffer;
  }

  // Every packed content file, as [path, bytes] pairs.
  async function downloadContent() {
    const list = await (await fetch(config.contentList)).json();
    const files = [];
    let next = 0;
    async function worker() {
      while (next < list.length) {
        const path = list[next++];
        files.push([path, new Uint8Array(await download(config.contentBase + path))]);
      }
    }
    await Promise.all(Array.from({ length: Math.min(kParallelDownloads, list.length) }, worker));
    return files;
  }

  // --- The data folder on IndexedDB.

  const sync = { timer: 0, running: false, again: false };

  function syncPending() {
    return sync.timer !== 0 || sync.running;
  }

  // Copies the in-memory data folder to IndexedDB now, or once the copy under way ends.
  function syncNow() {
    if (sync.timer) clearTimeout(sync.timer);
    sync.timer = 0;
    if (sync.running) {
      sync.again = true;
      return;
    }
    sync.running = true;
    Module.FS.syncfs(false, (error) => {
      sync.running = false;
      if (error) console.error('Cannot copy the data folder to IndexedDB:', error);
      if (sync.again) {
        sync.again = false;
        syncNow();
      }
    });
  }

  // A hidden page may never run its timers again (a closed tab, a locked phone):
  // what the game saves on the way out is copied at once.
  function queueSync() {
    if (document.visibilityState === 'hidden') syncNow();
    else if (!sync.timer) sync.timer = setTimeout(syncNow, kSyncDelayMs);
  }

  // Runs before main(): the data folder mounted and filled from IndexedDB, the
  // content written under the assets folder. The game starts once both are done.
  function prepareFiles(content, holdsData) {
    const FS = Module.FS;
    for (const [path, bytes] of content) {
      const full = config.assetsDir + '/' + path;
      FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
      FS.writeFile(full, bytes);
    }
    FS.mkdirTree(config.dataDir);
    FS.mount(FS.filesystems.IDBFS, {}, config.dataDir);
    Module.addRunDependency('tilefall-data');
    const readBack = () =>
      FS.syncfs(true, (error) => {
        if (error) console.error('Cannot read the data folder from IndexedDB:', error);
        Module.removeRunDependency('tilefall-data');
      });
    // ?fresh=1 empties the store first, but never under a tab that holds it.
    if (start.fresh && holdsData) {
      const request = indexedDB.deleteDatabase(config.dataDir);
      request.onsuccess = request.onerror = request.onblocked = readBack;
    } else {
      readBack();
    }
  }

  // --- Sound: browsers start audio only after a gesture on the page.

  // Resolves to true when audio already plays without a gesture.
  function soundUnlocked(probe) {
    if (probe.state === 'running') return Promise.resolve(true);
    return new Promise((resolve) => {
      const timer = setTimeout(() => resolve(probe.state === 'running'), 300);
      probe.addEventListener('statechange', () => {
        if (probe.state !== 'running') return;
        clearTimeout(timer);
        resolve(true);
      });
    });
  }

  // Shows the prompt until the first tap, which resumes every audio context of
  // the page (the game's among them). Resolves after that tap.
  function askForSound(probe) {
    soundPrompt.hidden = false;
    return new Promise((resolve) => {
      const unlock = (event) => {
        if (event.type === 'pointerdown') {
          event.preventDefault();
          event.stopPropagation();
        }
        probe.resume().finally(() => probe.close());
        const game = Module.SDL2 && Module.SDL2.audioContext;
        if (game && game.state !== 'running') game.resume();
        soundPrompt.hidden = true;
        soundPrompt.removeEventListener('pointerdown', unlock);
        window.removeEventListener('keydown', unlock, true);
        resolve();
      };
      soundPrompt.addEventListener('pointerdown', unlock);
      // A key is a gesture too (a desktop player with the keyboard).
      window.addEventListener('keydown', unlock, true);
    });
  }

  // A game audio context made before the tap is resumed by it too; one made later
  // starts at once, the page having had its gesture.
  function resumeGameAudioOnGesture() {
    const resume = () => {
      const game = Module.SDL2 && Module.SDL2.audioContext;
      if (game && game.state === 'suspended') game.resume();
    };
    for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, resume, true);
  }

  // --- The browser's back: the game's back key.

  function sendBackKey() {
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, bubbles: true }));
    }
  }

  function keepBackInPage() {
    history.pushState({ tilefall: true }, '');
    window.addEventListener('popstate', () => {
      // Stay on the page: each back is the game's, as on a phone.
      history.pushState({ tilefall: true }, '');
      sendBackKey();
    });
  }

  // --- What a test reads.

  window.tilefall = {
    // The game's state (the JSON a state file holds) with its control rectangles
    // in the page's CSS pixels; null before the game runs and after it ends.
    state() {
      // Only once the game has handed its frames to the page is its state there.
      if (!Module.tilefallFramesStarted || !Module._tilefall_page_state) return null;
      const state = JSON.parse(Module.UTF8ToString(Module._tilefall_page_state()));
      const box = canvas.getBoundingClientRect();
      return logic.stateInPage(state, box.left, box.top);
    },
    // True while a write has not yet reached IndexedDB.
    syncPending,
  };

  // --- Start.

  var Module = {
    canvas,
    arguments: ['--assets', config.assetsDir, '--data-dir', config.dataDir].concat(start.args),
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      errorLines.push(text);
      if (errorLines.length > 20) errorLines.shift();
    },
    preRun: [],
    postRun: [
      () => {
        // main() has returned: with no frames handed to the page, the game did not start.
        if (!Module.tilefallFramesStarted) showMessage(errorLines.join('\n') || 'Tilefall could not start.');
      },
    ],
    tilefallFilesChanged: queueSync,
    tilefallEnded: (code) => {
      // The game's objects are gone: no state to read from here on.
      Module.tilefallFramesStarted = false;
      syncNow();
      showMessage(code === 0 ? 'Tilefall has closed.' : errorLines.join('\n') || 'Tilefall stopped.');
    },
    onAbort: (what) => showMessage('Tilefall stopped: ' + what),
  };
  window.Module = Module;

  // On the window, which hears the event after the document's listeners: the
  // game has paused (and saved) by then.
  window.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && Module.FS) syncNow();
  });
  window.addEventListener('pagehide', () => {
    if (Module.FS) syncNow();
  });

  async function run() {
    if (start.error) {
      showMessage(start.error);
      return;
    }
    showProgress();
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    const probe = AudioContextType ? new AudioContextType() : null;
    const [holdsData, wasm, content, unlocked] = await Promise.all([
      takeDataLock(),
      download(config.wasm),
      downloadContent(),
      probe ? soundUnlocked(probe) : Promise.resolve(true),
    ]);
    Module.tilefallDataLock = holdsData ? 1 : 0;
    Module.wasmBinary = wasm;
    Module.preRun.push(() => prepareFiles(content, holdsData));
    if (probe && unlocked) probe.close();
    loading.hidden = true;
    keepBackInPage();
    resumeGameAudioOnGesture();
    if (!unlocked) {
      // A song played from the address starts its run at once: the game waits
      // for the tap. Otherwise the game starts under the prompt, which takes the
      // taps until sound plays, so nothing starts unheard.
      const tapped = askForSound(probe);
      if (start.play) await tapped;
    }
    const program = document.createElement('script');
    program.src = config.program;
    program.onerror = () => showMessage('Cannot load ' + config.program);
    document.body.appendChild(program);
  }

  run().catch((error) => showMessage('Tilefall could not load: ' + error.message));
})();

'use strict';
// The page around the game program: it brings the player's files into the program's
// Game folder, starts the program, and shows what the program says.
(() => {
  const statusLine = document.getElementById('status');
  const note = document.getElementById('note');
  const canvas = document.getElementById('screen');
  const fileInput = document.getElementById('game-files');
  const folderInput = document.getElementById('game-folder');
  const options = new URLSearchParams(location.search);
  // SDL's software renderer draws through a 2D canvas; it costs a fifth of what its GL
  // renderer does where WebGL runs on the CPU, and little more where a GPU draws it.
  const renderer = options.get('renderer') || 'software';

  // loading → ready → running → ended; running and ended never go back, since the program
  // runs once per page: new files after that are stored and played after a reload.
  let state = 'loading';
  let stopMessage = '';
  let recordingPath = '';

  function show(text, problem = false) {
    statusLine.textContent = text;
    statusLine.classList.toggle('problem', problem);
  }

  function tell(text) {
    note.textContent = text;
  }

  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function baseName(path) {
    return path.slice(path.lastIndexOf('/') + 1);
  }

  // Threads need a cross-origin isolated page. Where the server does not send the headers,
  // the site's service worker adds them; it takes effect from the next load.
  async function isolate() {
    if (self.crossOriginIsolated) {
      sessionStorage.removeItem('keld-isolating');
      return true;
    }
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
      show('This page must be served over https or from localhost (for example with scripts/serve-web.sh); ' +
        'the browser does not run the game from here.', true);
      return false;
    }
    if (sessionStorage.getItem('keld-isolating')) {
      sessionStorage.removeItem('keld-isolating');
      show('This browser did not isolate the page, which the game needs (SharedArrayBuffer).', true);
      return false;
    }
    await navigator.serviceWorker.register('service-worker.js');
    await navigator.serviceWorker.ready;
    sessionStorage.setItem('keld-isolating', '1');
    location.reload();
    return false;
  }

  function start() {
    if (state !== 'ready') {
      location.reload(); // the stored files start on the next load
      return;
    }
    state = 'running';
    stopMessage = '';
    show('starting');
    const stamp = new Date().toISOString().replace(/[:.]/g, '-').slice(0, 19);
    FS.mkdirTree('/recordings');
    recordingPath = `/recordings/grimwold-${stamp}.recording`;
    callMain(['--record', recordingPath]);
  }

  async function useFiles(files) {
    if (state === 'loading') return;
    const chosen = files.filter((file) => file.name && !file.name.startsWith('.'));
    if (chosen.length === 0) {
      tell('No files were given.');
      return;
    }
    show('storing the files');
    const read = await Promise.all(
      chosen.map(async (file) => ({ name: baseName(file.name), data: new Uint8Array(await file.arrayBuffer()) }))
    );
    await KeldStorage.replaceGame(read);
    start();
  }

  async function useSample() {
    const names = await (await fetch('sample/files.json')).json();
    const files = await Promise.all(
      names.map(async (name) => new File([await (await fetch('sample/' + name)).arrayBuffer()], name))
    );
    await useFiles(files);
  }

  // Every file of what was dropped, folders read through.
  async function droppedFiles(items) {
    const entries = [...items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
    const files = [];
    async function walk(entry) {
      if (entry.isFile) {
        files.push(await new Promise((resolve, reject) => entry.file(resolve, reject)));
      } else if (entry.isDirectory) {
        const reader = entry.createReader();
        for (;;) {
          const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
          if (batch.length === 0) break;
          for (const child of batch) await walk(child);
        }
      }
    }
    for (const entry of entries) await walk(entry);
    return files;
  }

  function saveRecording() {
    const bytes = recordingPath && KeldStorage.readFile(recordingPath);
    if (!bytes) {
      tell('There is no recording yet: it starts with the game.');
      return;
    }
    download(baseName(recordingPath), bytes, 'text/plain');
    if (state === 'running') tell('The recording so far was saved; it is complete once the game has ended.');
  }

  // The program's own screenshot key; the picture it writes comes back as a download.
  function takeScreenshot() {
    if (state !== 'running') {
      tell('Screenshots are taken while the game runs.');
      return;
    }
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { code: 'PrintScreen', key: 'PrintScreen', bubbles: true }));
    }
  }

  function wireControls() {
    fileInput.addEventListener('change', () => useFiles([...fileInput.files]));
    folderInput.addEventListener('change', () => useFiles([...folderInput.files]));
    document.getElementById('sample').addEventListener('click', useSample);
    document.getElementById('forget').addEventListener('click', async () => {
      await KeldStorage.forget();
      location.reload();
    });
    document.getElementById('save-recording').addEventListener('click', saveRecording);
    document.getElementById('save-screenshot').addEventListener('click', takeScreenshot);
    document.getElementById('fullscreen').addEventListener('click', () => canvas.requestFullscreen());
    // A button keeps no focus: Space and Enter belong to the game.
    for (const button of document.querySelectorAll('button')) button.addEventListener('click', () => button.blur());
    document.addEventListener('dragover', (event) => {
      event.preventDefault();
      document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', async (event) => {
      event.preventDefault();
      document.body.classList.remove('dropping');
      await useFiles(await droppedFiles(event.dataTransfer.items));
    });
    KeldStorage.onScreenshot = (path) => {
      download(baseName(path), KeldStorage.readFile(path), 'image/png');
      KeldStorage.remove(path); // the download is the player's copy
    };
    window.addEventListener('pagehide', () => KeldStorage.save());
    document.addEventListener('visibilitychange', () => KeldStorage.save());
  }

  function loadProgram() {
    window.Module = {
      canvas,
      noInitialRun: true,
      preRun: [
        () => {
          ENV.SDL_EMSCRIPTEN_CANVAS_SELECTOR = '#screen';
          ENV.SDL_RENDER_DRIVER = renderer;
          addRunDependency('stored files');
          KeldStorage.mount(FS)
            .catch((error) => console.error('reading IndexedDB failed', error))
            .finally(() => removeRunDependency('stored files'));
        },
      ],
      onRuntimeInitialized() {
        state = 'ready';
        if (KeldStorage.hasGame()) start();
        else show('Pick your game files or your Game folder, or try the sample game.');
      },
      keldPlaying() {
        show('playing');
        canvas.focus();
      },
      keldMessage(text) {
        stopMessage = text;
        show(text, true);
      },
      onExit(code) {
        state = 'ended';
        if (!stopMessage) show(code === 0 ? 'ended' : `ended with exit code ${code}`, code !== 0);
        KeldStorage.save();
      },
      onAbort(what) {
        state = 'ended';
        show(`The game stopped: ${what}`, true);
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    const script = document.createElement('script');
    script.src = 'keld.js';
    document.body.append(script);
  }

  wireControls();
  isolate().then((isolated) => isolated && loadProgram());
})();

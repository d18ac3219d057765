'use strict';
// The game program's preference folder (keld.ini, CTLPANEL.GW2, Game, Assets), kept in
// this browser's IndexedDB. Every file the program writes there is saved as soon as it is
// closed, so that a high score or a setting outlives a tab closed right after it.
const KeldStorage = (() => {
  const root = '/libsdl'; // SDL's preference folders in the browser
  const home = root + '/KeldPort/KELD';
  const game = home + '/Game';
  const assets = home + '/Assets';
  const screenshots = home + '/screenshots/';
  let fs = null;
  let chain = Promise.resolve();
  let saveQueued = false;
  let onScreenshot = () => {};

  function sync(populate) {
    return new Promise((resolve, reject) => fs.syncfs(populate, (error) => (error ? reject(error) : resolve())));
  }

  // Saves to IndexedDB; requests made while a save waits to start join it.
  function save() {
    if (saveQueued) return chain;
    saveQueued = true;
    chain = chain
      .then(() => {
        saveQueued = false;
        return sync(false);
      })
      .catch((error) => console.error('saving to IndexedDB failed', error));
    return chain;
  }

  function inside(path) {
    return typeof path === 'string' && path.startsWith(root + '/');
  }

  // Wraps the file system's calls that change the folder, whichever thread asked for them
  // (a worker's file calls are carried out here, on the page's thread).
  function watchChanges() {
    const close = fs.close;
    fs.close = function (stream) {
      const path = stream.path;
      const written = (stream.flags & 3) !== 0; // O_WRONLY or O_RDWR
      const result = close.apply(this, arguments);
      if (written && inside(path)) {
        save();
        if (path.startsWith(screenshots) && path.endsWith('.png')) onScreenshot(path);
      }
      return result;
    };
    // Files are saved whole under a temporary name and then renamed over the old one.
    const rename = fs.rename;
    fs.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (inside(to)) {
        save();
        if (to.startsWith(screenshots) && to.endsWith('.png')) onScreenshot(to);
      }
      return result;
    };
    for (const name of ['unlink', 'rmdir']) {
      const original = fs[name];
      fs[name] = function (path) {
        const result = original.apply(this, arguments);
        if (inside(path)) save();
        return result;
      };
    }
  }

  function exists(path) {
    return fs.analyzePath(path).exists;
  }

  function removeTree(path) {
    if (!exists(path)) return;
    if (fs.isDir(fs.stat(path).mode)) {
      for (const name of fs.readdir(path)) {
        if (name !== '.' && name !== '..') removeTree(path + '/' + name);
      }
      fs.rmdir(path);
    } else {
      fs.unlink(path);
    }
  }

  return {
    home,
    // Before the program runs: mounts the folder and reads it back from IndexedDB.
    mount(emscriptenFs) {
      fs = emscriptenFs;
      fs.mkdir(root);
      fs.mount(fs.filesystems.IDBFS, {}, root);
      watchChanges();
      return sync(true);
    },
    save,
    set onScreenshot(callback) {
      onScreenshot = callback;
    },
    hasGame() {
      return exists(game) && fs.readdir(game).length > 2;
    },
    // The Game folder becomes exactly these files; the Assets made from the previous ones
    // go, so that the next start checks and extracts the new ones.
    replaceGame(files) {
      removeTree(assets);
      removeTree(game);
      fs.mkdirTree(game);
      for (const file of files) fs.writeFile(game + '/' + file.name, file.data);
      return save();
    },
    forget() {
      removeTree(root + '/KeldPort');
      return save();
    },
    readFile(path) {
      return exists(path) ? fs.readFile(path) : null;
    },
    remove(path) {
      if (exists(path)) fs.unlink(path);
    },
  };
})();

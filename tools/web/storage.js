// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The page's kept files in the browser's storage (IndexedDB, through emscripten's IDBFS): the
// settings in $XDG_CONFIG_HOME/zarnok, the scores and best runs in $XDG_DATA_HOME/zarnok. Both
// are loaded before the game starts. Each file the game replaces whole is written back; since a
// write-back stores this page's whole tree, it first loads what the storage holds now: a file
// only another page changed is taken as it is, one both changed is merged by the game
// (znk_merge_stored: the better of each score) or, where the game has no merge, this page's own
// newer copy stands. A storage that cannot be used leaves the game playing with what it has,
// said once on the status line. Included into index.js (--pre-js).
var zarnokStorage = (() => {
  const home = "/home/web_user";
  const dirs = [home + "/.config/zarnok", home + "/.local/share/zarnok"];
  const copy = "/tmp/zarnok-stored";
  let usable = true;
  let saved = new Set();   // files this page replaced since its last write-back began
  let merging = false;     // the game saving a merge: written back by the pass under way
  let running = false;
  let again = false;
  let known = new Map();   // path to modification time, as last loaded or written back

  // The page's files as the storage has them after a load or a write-back.
  async function remember(mount) {
    const local = await call((done) => IDBFS.getLocalSet(mount, done));
    for (const path of Object.keys(local.entries)) {
      known.set(path, local.entries[path].timestamp.getTime());
    }
  }

  function unusable(error) {
    if (!usable) {
      return;
    }
    usable = false;
    console.warn("zarnok: the browser's storage is not available:", error);
    if (Module.zarnokNote) {
      Module.zarnokNote("This browser keeps nothing for the page now (its storage is not " +
                        "available): settings and scores last until the page is closed.");
    }
  }

  function mountOf(dir) {
    return FS.lookupPath(dir).node.mount;
  }

  function call(step) {
    return new Promise((resolve, reject) => step((error, value) => error ? reject(error) :
                                                                           resolve(value)));
  }

  // Every entry the storage holds under the mount: path to {timestamp, mode, contents}.
  async function stored(mount) {
    const remote = await call((done) => IDBFS.getRemoteSet(mount, done));
    const paths = Object.keys(remote.entries);
    const entries = new Map();
    if (paths.length === 0) {
      return entries;
    }
    const store = remote.db.transaction([IDBFS.DB_STORE_NAME], "readonly")
      .objectStore(IDBFS.DB_STORE_NAME);
    await Promise.all(paths.map((path) => call((done) => IDBFS.loadRemoteEntry(store, path, done))
      .then((entry) => entries.set(path, entry))));
    return entries;
  }

  function localTime(path) {
    try {
      return FS.stat(path).mtime.getTime();
    } catch (error) {
      return null;
    }
  }

  // What the storage holds, brought into the page's files before they are written back.
  async function takeStored(mount, mine) {
    // (No destructuring here: emscripten's JavaScript minifier mangles it.)
    for (const item of await stored(mount)) {
      const path = item[0];
      const entry = item[1];
      if (FS.isDir(entry.mode)) {
        FS.mkdirTree(path);
        continue;
      }
      const local = localTime(path);
      const time = entry.timestamp.getTime();
      if (local === time) {
        continue;
      }
      if (local === null && known.get(path) === time) {
        continue; // removed here since: the write-back removes it there too
      }
      if (local === null || !mine.has(path)) {
        FS.mkdirTree(PATH.dirname(path));
        await call((done) => IDBFS.storeLocalEntry(path, entry, done));
        continue;
      }
      FS.writeFile(copy, entry.contents);
      merging = true;
      try {
        Module.ccall("znk_merge_stored", "number", ["string", "string"], [path, copy]);
      } finally {
        merging = false;
        FS.unlink(copy);
      }
    }
  }

  async function writeBack() {
    running = true;
    try {
      do {
        again = false;
        const mine = saved;
        saved = new Set();
        for (const dir of dirs) {
          const mount = mountOf(dir);
          await takeStored(mount, mine);
          await call((done) => IDBFS.syncfs(mount, false, done));
          await remember(mount);
        }
      } while (again && usable);
    } catch (error) {
      unusable(error);
    } finally {
      running = false;
    }
  }

  function under(path) {
    return dirs.some((dir) => path.startsWith(dir + "/"));
  }

  // Before the game starts: the directories mounted and filled from the storage.
  Module.preRun = [].concat(Module.preRun || [], () => {
    ENV.XDG_CONFIG_HOME = home + "/.config";
    ENV.XDG_DATA_HOME = home + "/.local/share";
    addRunDependency("zarnok-storage");
    Promise.resolve().then(async () => {
      for (const dir of dirs) {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
      }
      for (const dir of dirs) {
        await call((done) => IDBFS.syncfs(mountOf(dir), true, done));
        await remember(mountOf(dir));
      }
    }).catch(unusable).finally(() => removeRunDependency("zarnok-storage"));
  });

  // The page may close at any moment: what is not written back yet is, as far as the browser
  // lets it finish.
  addEventListener("pagehide", () => {
    if (saved.size > 0 && usable && !running) {
      writeBack();
    }
  });

  return {
    // The game has replaced path whole.
    saved: (path) => {
      if (!under(path) || merging || !usable) {
        return;
      }
      saved.add(path);
      if (running) {
        again = true;
      } else {
        writeBack();
      }
    },
    busy: () => usable && (running || saved.size > 0),
    usable: () => usable,
  };
})();

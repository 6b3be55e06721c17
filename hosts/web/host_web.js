// The browser half of the web host, linked into the module as a library: the canvas, the waits that
// give the page its turn, the queue of pointer input, the speaker, and drive C: kept in IndexedDB.
// The page feeds input in through Module.ktpInput, works drive C: through Module.ktpDrive and hears of
// the end through onExit. A test may hand in Module.ktpTestHooks: the host then pauses at each step for
// it (held) and tells it each tone with its emulated time (tone); the page ships no such hooks.
//
// Every use of the runtime's internals goes through KtpRuntime below, written for one runtime version;
// the build refuses any other, since these internals change between versions without notice.
// ktp-runtime-version: 3.1.6

mergeInto(LibraryManager.library, {
  // ---- the runtime's internals, in one place ----
  $KtpRuntime__deps: ['$FS', '$MEMFS', '$PATH', '$SYSCALLS', '$callUserCallback', 'malloc', 'free'],
  $KtpRuntime: {
    beforeRun: function(f) { addOnPreRun(f); },
    beforeMain: function(f) { addOnPreMain(f); },
    holdStart: function(id) { addRunDependency(id); },
    releaseStart: function(id) { removeRunDependency(id); },

    // Pauses the program's C++ stack until wake(value) is called; value is what the import returns.
    // The wake runs as the runtime's own callback, so that the program's exit is the runtime's to catch.
    // start runs only at the first call: the import is called again, at once, as the program wakes.
    sleep: function(start) {
      return Asyncify.handleSleep(function(wakeUp) {
        start(function(value) { callUserCallback(function() { wakeUp(value); }); });
      });
    },

    // A key's text handed to a C++ function taking a string, with the function's answer.
    withString: function(text, f) {
      var size = lengthBytesUTF8(text) + 1;
      var pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      try {
        return f(pointer);
      } finally {
        _free(pointer);
      }
    },
    string: function(pointer) { return UTF8ToString(pointer); },
    heap: function(pointer, length) { return HEAPU8.subarray(pointer, pointer + length); },

    // The file tree.
    cwd: function() { return FS.cwd(); },
    basename: function(path) { return PATH.basename(path); },
    names: function(dir) {
      return FS.readdir(dir).filter(function(name) { return name !== '.' && name !== '..'; });
    },
    // 'file', 'dir', something else, or null when the path names nothing.
    kind: function(path) {
      var node;
      try {
        node = FS.lookupPath(path).node;
      } catch (e) {
        return null;
      }
      return FS.isFile(node.mode) ? 'file' : FS.isDir(node.mode) ? 'dir' : 'other';
    },
    // What tells a changed entry from an unchanged one; null when the path names nothing.
    stamp: function(path) {
      var node;
      try {
        node = FS.lookupPath(path).node;
      } catch (e) {
        return null;
      }
      return {node: node, time: node.timestamp, size: FS.isFile(node.mode) ? node.usedBytes : -1};
    },
    fileBytes: function(stamp) { return MEMFS.getFileDataAsTypedArray(stamp.node).slice(); },
    isDirStamp: function(stamp) { return FS.isDir(stamp.node.mode); },
    readFile: function(path) { return FS.readFile(path); },
    writeFile: function(path, bytes) { FS.writeFile(path, bytes); },
    unlink: function(path) { FS.unlink(path); },
    mkdirTree: function(path) { FS.mkdirTree(path); },
    rmdir: function(path) { FS.rmdir(path); },
    // f() after every change of the current directory.
    onChdir: function(f) {
      var chdir = FS.chdir;
      FS.chdir = function(path) {
        var r = chdir.apply(FS, arguments);
        f();
        return r;
      };
    },
    // The root's sync (what fsync calls): sync() returns a promise.
    rootSync: function(sync) {
      var type = FS.root.mount.type;
      var withSync = Object.create(type);
      withSync.syncfs = function(mount, populate, callback) {
        sync().then(function() { callback(null); }, function(e) { callback(e); });
      };
      FS.root.mount.type = withSync;
    },
    // The sync behind a file descriptor: a promise of its errno, EIO for a refused store.
    syncDescriptor: function(fd) {
      var stream;
      try {
        stream = SYSCALLS.getStreamFromFD(fd);
      } catch (e) {
        if (!(e instanceof FS.ErrnoError)) throw e;
        return Promise.resolve(e.errno);
      }
      var mount = stream.node.mount;
      if (!mount.type.syncfs) return Promise.resolve(0);
      return new Promise(function(resolve) {
        mount.type.syncfs(mount, false, function(err) { resolve(err ? {{{ cDefine('EIO') }}} : 0); });
      });
    },
  },

  $KtpWeb__deps: ['$KtpRuntime'],
  $KtpWeb__postset: 'KtpWeb.install();',
  $KtpWeb: {
    queue: [],
    wake: null,
    posted: null,
    channel: null,
    ctx: null,
    image: null,
    toneHz: 0,
    audio: null,
    db: null,
    loaded: null,
    synced: {},
    chain: null,
    samples: {},
    listeners: [],
    stopped: false,

    install: function() {
      KtpWeb.chain = Promise.resolve();
      Module['ktpStored'] = Promise.resolve();
      Module['ktpInput'] = KtpWeb.input;
      Module['ktpAudioGesture'] = KtpWeb.startAudio;
      Module['ktpDrive'] = KtpWeb.drive;
      Module['ktpStop'] = KtpWeb.stop;
      KtpRuntime.beforeRun(KtpWeb.openStorage);
      KtpRuntime.beforeMain(KtpWeb.restoreFiles);
    },

    // The page switches to another program: this one sleeps from its next wait on, never to wake, and
    // leaves the canvas and the speaker alone. What it wrote is stored already (every write syncs).
    stop: function() {
      KtpWeb.stopped = true;
      KtpWeb.wake = null;
      KtpWeb.queue = [];
      if (KtpWeb.audio) KtpWeb.audio.ctx.close();
      KtpWeb.audio = null;
    },

    hooks: function() { return Module['ktpTestHooks'] || null; },

    // ---- input ----

    input: function(event) {
      if (event.kind === 'key') {
        // Keys go straight into the key buffer, which keeps every one; the answer tells the page
        // whether the key was the program's or stays with the browser.
        // A direct call: ccall would wait for the whole program while it sleeps.
        var taken = KtpRuntime.withString(event.key, function(text) {
          return _WebHostKey(text, event.ctrl ? 1 : 0);
        });
        KtpWeb.wakeUp();
        return taken !== 0;
      }
      KtpWeb.queue.push(event);
      KtpWeb.wakeUp();
      return true;
    },

    wakeUp: function() {
      if (KtpWeb.wake) KtpWeb.wake();
    },

    // Hands the queue to the machine at its own step. However short a click, the mouse driver keeps
    // the press for the program's next reading of the buttons.
    pump: function() {
      while (KtpWeb.queue.length) {
        var e = KtpWeb.queue.shift();
        if (e.kind === 'button') _WebHostButton(e.button, e.down ? 1 : 0);
        else if (e.kind === 'release-all') _WebHostReleaseAll();
        else if (e.kind === 'move') _WebHostPointer(e.x, e.y);
      }
    },

    // A turn for the page now: a message comes back sooner than a timer of 0, which browsers stretch.
    post: function(f) {
      if (!KtpWeb.channel) {
        KtpWeb.channel = new MessageChannel();
        KtpWeb.channel.port1.onmessage = function() {
          var g = KtpWeb.posted;
          KtpWeb.posted = null;
          if (g) g();
        };
      }
      KtpWeb.posted = f;
      KtpWeb.channel.port2.postMessage(0);
    },

    // ---- sound: a soft square wave, heard once the page has had a click or a key ----

    startAudio: function() {
      if (KtpWeb.stopped) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!KtpWeb.audio) {
        try {
          var ctx = new Context();
          var osc = ctx.createOscillator();
          var gain = ctx.createGain();
          osc.type = 'square';
          gain.gain.value = 0;
          osc.connect(gain);
          gain.connect(ctx.destination);
          osc.start();
          KtpWeb.audio = {ctx: ctx, osc: osc, gain: gain, quietTimer: 0};
        } catch (e) {
          return;
        }
      }
      KtpWeb.applyTone();
    },

    applyTone: function() {
      var a = KtpWeb.audio;
      if (!a) return;
      var Amplitude = 0.06, RampS = 0.004;
      var hz = KtpWeb.toneHz;
      clearTimeout(a.quietTimer);
      if (hz && a.ctx.state !== 'running') a.ctx.resume();
      var t = a.ctx.currentTime;
      var g = a.gain.gain;
      g.cancelScheduledValues(t);
      g.setValueAtTime(g.value, t);
      // The old pitch fades out before the new one fades in: no clicks.
      g.linearRampToValueAtTime(0, t + RampS);
      if (hz) {
        a.osc.frequency.setValueAtTime(hz, t + RampS);
        g.linearRampToValueAtTime(Amplitude, t + 2 * RampS);
      } else {
        // A silent speaker lets the audio device rest, so a quiet page costs nothing.
        a.quietTimer = setTimeout(function() {
          if (!KtpWeb.toneHz) a.ctx.suspend();
        }, 200);
      }
    },

    // ---- drive C: in the browser's storage ----
    // The whole file tree under the root is drive C:, apart from the runtime's own directories. Every
    // fsync of the machine (the DOS layer syncs each file it writes) stores what changed, in one
    // transaction; a refused one (a full quota) fails the fsync, so the write fails as on a full disk.

    SystemDirs: ['/dev', '/proc', '/tmp', '/home'],
    SamplesDir: '/.samples',
    DbName: 'ktp-drive-c',

    request: function(req) {
      return new Promise(function(resolve, reject) {
        req.onsuccess = function() { resolve(req.result); };
        req.onerror = function(e) { e.preventDefault(); reject(req.error); };
      });
    },

    openStorage: function() {
      KtpRuntime.holdStart('ktp-storage');
      var done = function() { KtpRuntime.releaseStart('ktp-storage'); };
      var idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
      if (!idb) {
        Module['ktpStorageNote'] = 'This browser keeps no files: they last until the page is closed.';
        return done();
      }
      var open;
      try {
        open = idb.open(KtpWeb.DbName, 1);
      } catch (e) {
        Module['ktpStorageNote'] = 'The browser refused its storage: files last until the page is closed.';
        return done();
      }
      open.onupgradeneeded = function() {
        open.result.createObjectStore('entries');
        open.result.createObjectStore('meta');
      };
      KtpWeb.request(open).then(function(db) {
        KtpWeb.db = db;
        var tx = db.transaction(['entries', 'meta'], 'readonly');
        var entries = tx.objectStore('entries');
        return Promise.all([KtpWeb.request(entries.getAllKeys()), KtpWeb.request(entries.getAll()),
                            KtpWeb.request(tx.objectStore('meta').get('initialised'))]);
      }).then(function(r) {
        KtpWeb.loaded = {paths: r[0], entries: r[1], initialised: !!r[2]};
        done();
      }).catch(function(e) {
        KtpWeb.db = null;
        Module['ktpStorageNote'] =
            'The browser refused its storage (' + e + '): files last until the page is closed.';
        done();
      });
    },

    // Once the file system stands: the stored tree, or on the very first visit the samples.
    restoreFiles: function() {
      var l = KtpWeb.loaded;
      if (l && l.initialised) {
        var order = l.paths.map(function(p, i) { return i; });
        order.sort(function(a, b) { return l.paths[a] < l.paths[b] ? -1 : 1; });
        order.forEach(function(i) {
          var p = l.paths[i], e = l.entries[i];
          // A hidden name is a write the page was closed in the middle of: never a file of the user's.
          if (KtpRuntime.basename(p).charAt(0) === '.') return;
          try {
            if (e.dir) KtpRuntime.mkdirTree(p);
            else KtpRuntime.writeFile(p, e.data);
          } catch (err) {
            // One entry the tree cannot hold (a name taken by a runtime directory) spoils no other.
          }
        });
      }
      var firstVisit = !(l && l.initialised);
      // The samples leave the tree (the programs never see the folder) but stay at hand for the page
      // to bring back.
      KtpWeb.samples = {};
      if (KtpRuntime.kind(KtpWeb.SamplesDir) === 'dir') {
        KtpRuntime.names(KtpWeb.SamplesDir).forEach(function(name) {
          var from = KtpWeb.SamplesDir + '/' + name;
          KtpWeb.samples[name] = KtpRuntime.readFile(from);
          if (firstVisit) KtpRuntime.writeFile('/' + name, KtpWeb.samples[name]);
          KtpRuntime.unlink(from);
        });
        KtpRuntime.rmdir(KtpWeb.SamplesDir);
      }
      // What the store holds; whatever of it the tree lacks goes at the next sync.
      KtpWeb.synced = {};
      if (l) {
        l.paths.forEach(function(p) { KtpWeb.synced[p] = KtpRuntime.stamp(p) || {node: null}; });
      }
      KtpWeb.loaded = null;
      KtpRuntime.rootSync(KtpWeb.syncPromise);
      KtpRuntime.onChdir(KtpWeb.changed);
      // How the first store went, for the page to tell.
      Module['ktpStored'] = firstVisit ? KtpWeb.syncPromise() : Promise.resolve();
    },

    localTree: function() {
      var tree = {};
      var walk = function(dir) {
        KtpRuntime.names(dir).forEach(function(name) {
          var path = (dir === '/' ? '' : dir) + '/' + name;
          if (dir === '/' && KtpWeb.SystemDirs.indexOf(path) >= 0) return;
          var kind = KtpRuntime.kind(path);
          if (kind === 'dir') {
            tree[path] = KtpRuntime.stamp(path);
            walk(path);
          } else if (kind === 'file') {
            tree[path] = KtpRuntime.stamp(path);
          }
        });
      };
      walk('/');
      return tree;
    },

    // One sync at a time, in the order asked for; whoever listens hears of each one's end.
    syncPromise: function() {
      var next = KtpWeb.chain.then(KtpWeb.syncNow);
      KtpWeb.chain = next.catch(function() {});
      KtpWeb.chain.then(KtpWeb.changed);
      return next;
    },

    changed: function() {
      KtpWeb.listeners.forEach(function(f) { f(); });
    },

    syncNow: function() {
      var db = KtpWeb.db;
      if (!db) return Promise.resolve();
      var tree = KtpWeb.localTree();
      var old = KtpWeb.synced;
      var puts = [], deletes = [];
      Object.keys(tree).forEach(function(p) {
        var a = tree[p], b = old[p];
        if (!b || a.node !== b.node || a.time !== b.time || a.size !== b.size) puts.push(p);
      });
      Object.keys(old).forEach(function(p) {
        if (!tree[p]) deletes.push(p);
      });
      return new Promise(function(resolve, reject) {
        var tx;
        try {
          tx = db.transaction(['entries', 'meta'], 'readwrite');
        } catch (e) {
          return reject(e);
        }
        var entries = tx.objectStore('entries');
        puts.forEach(function(p) {
          var stamp = tree[p];
          entries.put(KtpRuntime.isDirStamp(stamp) ? {dir: true}
                                                   : {dir: false, data: KtpRuntime.fileBytes(stamp)}, p);
        });
        deletes.forEach(function(p) { entries.delete(p); });
        tx.objectStore('meta').put(true, 'initialised');
        tx.oncomplete = function() {
          KtpWeb.synced = tree;
          resolve();
        };
        tx.onerror = function(e) { e.preventDefault(); };
        tx.onabort = function() { reject(tx.error || new Error('storage transaction aborted')); };
      });
    },

    // ---- drive C: for the page ----
    // Paths are the tree's ('/NAME' is C:\NAME). A change the store refuses is taken back, so that
    // what the page shows is what the next visit finds.

    drive: {
      cwd: function() { return KtpRuntime.cwd(); },
      // The current directory's regular files, in the order the programs see them.
      list: function() {
        var dir = KtpRuntime.cwd();
        var files = [];
        KtpRuntime.names(dir).forEach(function(name) {
          if (name.charAt(0) === '.') return;
          var path = (dir === '/' ? '' : dir) + '/' + name;
          var stamp = KtpRuntime.stamp(path);
          if (KtpRuntime.kind(path) === 'file') files.push({name: name, path: path, size: stamp.size});
        });
        return {dir: dir, files: files};
      },
      // The bytes of a file, or null when it is no longer there.
      read: function(path) {
        return KtpRuntime.kind(path) === 'file' ? KtpRuntime.readFile(path) : null;
      },
      // Writes (bytes) or deletes (null) each path and stores the lot; a refusal puts back every one.
      change: function(changes) {
        var before = changes.map(function(c) { return KtpWeb.drive.read(c.path); });
        changes.forEach(function(c) {
          if (c.bytes) KtpRuntime.writeFile(c.path, c.bytes);
          else if (KtpRuntime.kind(c.path) === 'file') KtpRuntime.unlink(c.path);
        });
        return KtpWeb.syncPromise().catch(function(e) {
          changes.forEach(function(c, i) {
            if (before[i]) KtpRuntime.writeFile(c.path, before[i]);
            else if (KtpRuntime.kind(c.path) === 'file') KtpRuntime.unlink(c.path);
          });
          KtpWeb.changed();
          throw e;
        });
      },
      sync: function() { return KtpWeb.syncPromise(); },
      // The samples the page came with: name -> bytes, for C:\.
      samples: function() { return KtpWeb.samples; },
      // f() whenever the files or the current directory may have changed.
      onChange: function(f) { KtpWeb.listeners.push(f); },
    },
  },

  // The runtime's own fsync hands a failed sync back as success (it wakes with a function where a
  // number is due); this one answers a refused store with EIO, so the write fails as on a full disk.
  fd_sync__deps: ['$KtpRuntime'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    // The sync starts inside the sleep: the import is called once more when the program wakes.
    return KtpRuntime.sleep(function(wake) { KtpRuntime.syncDescriptor(fd).then(wake); });
  },

  ktp_web_present__deps: ['$KtpWeb'],
  ktp_web_present: function(rgba) {
    var canvas = Module['canvas'];
    if (!canvas || KtpWeb.stopped) return;
    if (!KtpWeb.ctx) {
      // For the page's load time as the benchmarks measure it.
      if (typeof performance !== 'undefined' && performance.mark) performance.mark('ktp-first-frame');
      KtpWeb.ctx = canvas.getContext('2d', {alpha: false});
      KtpWeb.image = KtpWeb.ctx.createImageData(canvas.width, canvas.height);
    }
    var bytes = KtpWeb.image.data;
    bytes.set(KtpRuntime.heap(rgba, bytes.length));
    KtpWeb.ctx.putImageData(KtpWeb.image, 0, 0);
  },

  // The program goes on in a task of its own, never inside the page's event handler.
  ktp_web_wait__deps: ['$KtpWeb'],
  ktp_web_wait__sig: 'vi',
  ktp_web_wait: function(ms) {
    KtpRuntime.sleep(function(wakeUp) {
      var timer = 0, finished = false;
      var finish = function() {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        KtpWeb.wake = null;
        wakeUp();
      };
      if (KtpWeb.stopped) return;
      if (KtpWeb.queue.length) return finish();
      KtpWeb.wake = function() { KtpWeb.post(finish); };
      if (ms > 0) timer = setTimeout(finish, ms);
      else KtpWeb.post(finish);
    });
  },

  ktp_web_hold__deps: ['$KtpWeb'],
  ktp_web_hold__sig: 'dd',
  ktp_web_hold: function(nowMs) {
    return KtpRuntime.sleep(function(wakeUp) {
      if (KtpWeb.stopped) return;
      KtpWeb.hooks().held(nowMs, function(nextMs) {
        KtpWeb.post(function() { wakeUp(nextMs); });
      });
    });
  },

  ktp_web_test_mode__deps: ['$KtpWeb'],
  ktp_web_test_mode: function() {
    return KtpWeb.hooks() ? 1 : 0;
  },

  ktp_web_pump__deps: ['$KtpWeb'],
  ktp_web_pump: function() {
    KtpWeb.pump();
  },

  ktp_web_tone__deps: ['$KtpWeb'],
  ktp_web_tone: function(hz, nowMs) {
    if (hz === KtpWeb.toneHz || KtpWeb.stopped) return;
    KtpWeb.toneHz = hz;
    var hooks = KtpWeb.hooks();
    if (hooks && hooks.tone) hooks.tone(nowMs, hz);
    KtpWeb.applyTone();
  },

  ktp_web_hidden: function() {
    return typeof document !== 'undefined' && document.hidden ? 1 : 0;
  },

  ktp_web_title__deps: ['$KtpRuntime'],
  ktp_web_title: function(name) {
    if (typeof document !== 'undefined') document.title = KtpRuntime.string(name);
  },
});

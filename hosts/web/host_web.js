// The browser half of the web host, linked into the module as a library: the canvas, the waits that
// give the page its turn, the queue of pointer input, the speaker, and drive C: kept in IndexedDB.
// The page (web/page.js) feeds input in through Module.ktpInput and hears of the end through onExit.

mergeInto(LibraryManager.library, {
  $KtpWeb__deps: ['$FS', '$MEMFS', '$PATH', 'malloc', 'free'],
  $KtpWeb__postset: 'KtpWeb.install();',
  $KtpWeb: {
    queue: [],
    wake: null,
    posted: null,
    channel: null,
    ctx: null,
    image: null,
    toneHz: 0,
    toneLog: [],
    audio: null,
    db: null,
    loaded: null,
    synced: {},
    chain: null,

    install: function() {
      KtpWeb.chain = Promise.resolve();
      Module['ktpStored'] = Promise.resolve();
      Module['ktpInput'] = KtpWeb.input;
      Module['ktpAudioGesture'] = KtpWeb.startAudio;
      Module['ktpSync'] = KtpWeb.syncPromise;
      Module['ktpFS'] = FS;
      // What the speaker did, for the tests: the tones with their emulated times, and the sound graph.
      Module['ktpSound'] = function() {
        var a = KtpWeb.audio;
        return {tones: KtpWeb.toneLog.slice(), state: a ? a.ctx.state : 'none', type: a ? a.osc.type : '',
                frequency: a ? a.osc.frequency.value : 0};
      };
      addOnPreRun(KtpWeb.openStorage);
      addOnPreMain(KtpWeb.restoreFiles);
    },

    // ---- input ----

    input: function(event) {
      if (event.kind === 'key') {
        // Keys go straight into the key buffer, which keeps every one; the answer tells the page
        // whether the key was the program's or stays with the browser.
        // A direct call: ccall would wait for the whole program while it sleeps.
        var size = lengthBytesUTF8(event.key) + 1;
        var text = _malloc(size);
        stringToUTF8(event.key, text, size);
        var taken = _WebHostKey(text, event.ctrl ? 1 : 0);
        _free(text);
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
      addRunDependency('ktp-storage');
      var done = function() { removeRunDependency('ktp-storage'); };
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
          if (PATH.basename(p).charAt(0) === '.') return;
          try {
            if (e.dir) FS.mkdirTree(p);
            else FS.writeFile(p, e.data);
          } catch (err) {
            // One entry the tree cannot hold (a name taken by a runtime directory) spoils no other.
          }
        });
      }
      var firstVisit = !(l && l.initialised);
      try {
        FS.readdir(KtpWeb.SamplesDir).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var from = KtpWeb.SamplesDir + '/' + name;
          if (firstVisit) FS.writeFile('/' + name, FS.readFile(from));
          FS.unlink(from);
        });
        FS.rmdir(KtpWeb.SamplesDir);
      } catch (err) {
        // A page built without samples starts with an empty drive.
      }
      // What the store holds; whatever of it the tree lacks goes at the next sync.
      KtpWeb.synced = {};
      if (l) {
        l.paths.forEach(function(p) {
          try {
            KtpWeb.synced[p] = KtpWeb.stamp(FS.lookupPath(p).node);
          } catch (err) {
            KtpWeb.synced[p] = {node: null};
          }
        });
      }
      KtpWeb.loaded = null;
      var type = FS.root.mount.type;
      var withSync = Object.create(type);
      withSync.syncfs = function(mount, populate, callback) {
        KtpWeb.syncPromise().then(function() { callback(null); }, function(e) { callback(e); });
      };
      FS.root.mount.type = withSync;
      // How the first store went, for the page to tell.
      Module['ktpStored'] = firstVisit ? KtpWeb.syncPromise() : Promise.resolve();
    },

    stamp: function(node) {
      return {node: node, time: node.timestamp, size: FS.isFile(node.mode) ? node.usedBytes : -1};
    },

    localTree: function() {
      var tree = {};
      var walk = function(dir) {
        FS.readdir(dir).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var path = (dir === '/' ? '' : dir) + '/' + name;
          if (dir === '/' && KtpWeb.SystemDirs.indexOf(path) >= 0) return;
          var node = FS.lookupPath(path).node;
          if (FS.isDir(node.mode)) {
            tree[path] = KtpWeb.stamp(node);
            walk(path);
          } else if (FS.isFile(node.mode)) {
            tree[path] = KtpWeb.stamp(node);
          }
        });
      };
      walk('/');
      return tree;
    },

    // One sync at a time, in the order asked for.
    syncPromise: function() {
      var next = KtpWeb.chain.then(KtpWeb.syncNow);
      KtpWeb.chain = next.catch(function() {});
      return next;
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
          var node = tree[p].node;
          var entry = FS.isDir(node.mode)
                          ? {dir: true}
                          : {dir: false, data: MEMFS.getFileDataAsTypedArray(node).slice()};
          entries.put(entry, p);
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
  },

  // The runtime's own fsync hands a failed sync back as success (it wakes with a function where a
  // number is due); this one answers a refused store with EIO, so the write fails as on a full disk.
  fd_sync__deps: ['$KtpWeb', '$callUserCallback'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) return wakeUp(0);
      mount.type.syncfs(mount, false, function(err) {
        callUserCallback(function() { wakeUp(err ? {{{ cDefine('EIO') }}} : 0); });
      });
    });
  },

  ktp_web_present__deps: ['$KtpWeb'],
  ktp_web_present: function(rgba) {
    var canvas = Module['canvas'];
    if (!canvas) return;
    if (!KtpWeb.ctx) {
      // For the page's load time as the benchmarks measure it.
      if (typeof performance !== 'undefined' && performance.mark) performance.mark('ktp-first-frame');
      KtpWeb.ctx = canvas.getContext('2d', {alpha: false});
      KtpWeb.image = KtpWeb.ctx.createImageData(canvas.width, canvas.height);
    }
    var bytes = KtpWeb.image.data;
    bytes.set(HEAPU8.subarray(rgba, rgba + bytes.length));
    KtpWeb.ctx.putImageData(KtpWeb.image, 0, 0);
  },

  // The program goes on in a task of its own, never inside the page's event handler, and its end
  // (an exit thrown through the stack) is the runtime's to catch.
  ktp_web_wait__deps: ['$KtpWeb', '$callUserCallback'],
  ktp_web_wait__sig: 'vi',
  ktp_web_wait: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      var timer = 0, finished = false;
      var finish = function() {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        KtpWeb.wake = null;
        callUserCallback(wakeUp);
      };
      if (KtpWeb.queue.length) return finish();
      KtpWeb.wake = function() { KtpWeb.post(finish); };
      if (ms > 0) timer = setTimeout(finish, ms);
      else KtpWeb.post(finish);
    });
  },

  ktp_web_hold__deps: ['$KtpWeb', '$callUserCallback'],
  ktp_web_hold__sig: 'dd',
  ktp_web_hold: function(nowMs) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module['ktpTestHooks'].held(nowMs, function(nextMs) {
        KtpWeb.post(function() { callUserCallback(function() { wakeUp(nextMs); }); });
      });
    });
  },

  ktp_web_test_mode: function() {
    return Module['ktpTestHooks'] ? 1 : 0;
  },

  ktp_web_pump__deps: ['$KtpWeb'],
  ktp_web_pump: function() {
    KtpWeb.pump();
  },

  ktp_web_tone__deps: ['$KtpWeb'],
  ktp_web_tone: function(hz, nowMs) {
    if (hz === KtpWeb.toneHz) return;
    KtpWeb.toneHz = hz;
    if (Module['ktpTestHooks']) KtpWeb.toneLog.push([nowMs, hz]);
    KtpWeb.applyTone();
  },

  ktp_web_hidden: function() {
    return typeof document !== 'undefined' && document.hidden ? 1 : 0;
  },

  ktp_web_title: function(name) {
    if (typeof document !== 'undefined') document.title = UTF8ToString(name);
  },
});

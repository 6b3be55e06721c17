// The browser half of the web host, linked into the module as a library: the canvas, the waits that
// give the page its turn, the queue of pointer input, the speaker, and drive C: mounted as a file
// system. The page hands in, with the module's options, its drive (ktpDrive, web/drive.mjs) and its
// clock (ktpClock), both read once here: a test's clock has held (the host pauses at each step for
// it) and tone (each tone with its emulated time); the page's own clock has neither. The page feeds
// input in through Module.ktpInput, stops a program through Module.ktpStop and hears of the end
// through onExit.
//
// Every use of the runtime's internals goes through KtpRuntime and the file-system type KTPFS below,
// written for one runtime version; the build refuses any other, since these internals change between
// versions without notice. Emscripten's library format takes plain functions for the imports and
// arrow functions for an object's members (it copies each as text), and its optimizer of this
// release takes no destructuring.
// ktp-runtime-version: 3.1.6

mergeInto(LibraryManager.library, {
  // ---- the runtime's internals, in one place ----
  $KtpRuntime__deps: ['$FS', '$SYSCALLS', '$ERRNO_CODES', '$callUserCallback', 'malloc', 'free'],
  $KtpRuntime: {
    beforeRun: f => addOnPreRun(f),
    holdStart: id => addRunDependency(id),
    releaseStart: id => removeRunDependency(id),

    // Pauses the program's C++ stack until wake(value) is called; value is what the import returns.
    // The wake runs as the runtime's own callback, so that the program's exit is the runtime's to
    // catch. start runs only at the first call: the import is called again, at once, as the program
    // wakes.
    sleep: start =>
      Asyncify.handleSleep(wakeUp => {
        start(value => callUserCallback(() => wakeUp(value)));
      }),

    // A key's text handed to a C++ function taking a string, with the function's answer.
    withString: (text, f) => {
      const size = lengthBytesUTF8(text) + 1;
      const pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      try {
        return f(pointer);
      } finally {
        _free(pointer);
      }
    },
    string: pointer => UTF8ToString(pointer),
    heap: (pointer, length) => HEAPU8.subarray(pointer, pointer + length),

    cwd: () => FS.cwd(),
    // Drive C: is the whole tree: the root's mount takes the drive's type. (The runtime mounts its
    // memory file system at the root before any library runs and refuses a second mount there; the
    // drive's type is that file system with a sync step, so the tree stays as it is.)
    mountRoot: (type, opts) => {
      FS.root.mount.type = type;
      FS.root.mount.opts = opts;
    },
    // The first sync, the drive's files into the tree, as the runtime syncs every mount.
    populate: callback => FS.syncfs(true, callback),
    // The sync behind a file descriptor: a promise of its errno, EIO for a refused store.
    syncDescriptor: fd => {
      let stream;
      try {
        stream = SYSCALLS.getStreamFromFD(fd);
      } catch (e) {
        if (!(e instanceof FS.ErrnoError)) throw e;
        return Promise.resolve(e.errno);
      }
      const mount = stream.node.mount;
      if (!mount.type.syncfs) return Promise.resolve(0);
      return new Promise(resolve => {
        mount.type.syncfs(mount, false, err => resolve(err ? ERRNO_CODES.EIO : 0));
      });
    },
  },

  // ---- drive C: as a file-system type ----
  // Built as the runtime's own IndexedDB type is: the memory file system, with a sync step between
  // its tree and a store. The store is the page's drive, which outlives the program. Populating puts
  // the drive's entries into the tree; every later sync hands the drive what changed in the tree
  // since the last one, and the callback hears of a refusal, which the machine's fsync turns into an
  // I/O error: the drive keeps what it had, so nothing is lost. The page's own changes come back
  // into the tree through apply. The mount's opts hold the drive and what it holds of the tree.
  $KTPFS__deps: ['$FS', '$MEMFS', '$PATH'],
  $KTPFS: {
    // The runtime's own directories, which are no part of drive C:.
    SystemDirs: ['/dev', '/proc', '/tmp', '/home'],

    mount: mount => MEMFS.mount(mount),

    syncfs: (mount, populate, callback) => {
      const opts = mount.opts;
      if (populate) {
        KTPFS.populate(mount);
        return callback(null);
      }
      let local = null;
      opts.drive
        .sync(() => {
          local = KTPFS.localSet(mount);
          return KTPFS.reconcile(opts.synced, local);
        })
        .then(
          () => {
            opts.synced = local;
            callback(null);
          },
          e => callback(e),
        );
    },

    // What tells a changed entry from an unchanged one; null when the path names nothing.
    stamp: path => {
      let node;
      try {
        node = FS.lookupPath(path).node;
      } catch (e) {
        return null;
      }
      if (FS.isDir(node.mode)) return {node, dir: true};
      if (FS.isFile(node.mode)) return {node, dir: false, time: node.timestamp, size: node.usedBytes};
      return null;
    },

    // The tree's directories and files, path -> stamp.
    localSet: mount => {
      const set = {};
      const walk = dir => {
        for (const name of FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const path = PATH.join2(dir, name);
          if (dir === '/' && KTPFS.SystemDirs.includes(path)) continue;
          const stamp = KTPFS.stamp(path);
          if (!stamp) continue;
          set[path] = stamp;
          if (stamp.dir) walk(path);
        }
      };
      walk(mount.mountpoint);
      return set;
    },

    // The changes from what the drive holds (old) to the tree (local), as the drive takes them.
    reconcile: (old, local) => {
      const changes = [];
      for (const path of Object.keys(local).sort()) {
        const a = local[path];
        const b = old[path];
        if (b && a.node === b.node && a.dir === b.dir && a.time === b.time && a.size === b.size) continue;
        changes.push([
          path,
          a.dir ? {dir: true} : {dir: false, data: MEMFS.getFileDataAsTypedArray(a.node).slice()},
        ]);
      }
      for (const path of Object.keys(old).sort().reverse()) {
        if (!local[path]) changes.push([path, null]);
      }
      return changes;
    },

    populate: mount => {
      const opts = mount.opts;
      for (const item of opts.drive.entries()) {
        const path = item[0];
        const entry = item[1];
        try {
          if (entry.dir) FS.mkdirTree(path);
          else FS.writeFile(path, entry.data);
        } catch (e) {
          // One entry the tree cannot hold (a name taken by a runtime directory) spoils no other,
          // and the drive keeps it.
        }
      }
      opts.synced = KTPFS.localSet(mount);
      opts.mounted = opts.drive.mount({apply: changes => KTPFS.apply(mount, changes), cwd: () => FS.cwd()});
    },

    // The page's changes to the drive, made in the tree too, and known as synced.
    apply: (mount, changes) => {
      const synced = mount.opts.synced;
      for (const change of changes) {
        const path = change[0];
        const entry = change[1];
        try {
          const stamp = KTPFS.stamp(path);
          if (!entry) {
            if (stamp && stamp.dir) FS.rmdir(path);
            else if (stamp) FS.unlink(path);
          } else if (entry.dir) {
            FS.mkdirTree(path);
          } else {
            FS.writeFile(path, entry.data);
          }
        } catch (e) {
          // The tree refuses it (a directory not empty): the next sync tells the drive so.
        }
        const now = KTPFS.stamp(path);
        if (now) synced[path] = now;
        else delete synced[path];
      }
    },
  },

  $KtpWeb__deps: ['$KtpRuntime', '$KTPFS'],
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
    stopped: false,
    clock: null,
    opts: null,
    cwd: null,

    install: () => {
      KtpWeb.clock = Module['ktpClock'] || {};
      Module['ktpInput'] = KtpWeb.input;
      Module['ktpAudioGesture'] = KtpWeb.startAudio;
      Module['ktpStop'] = KtpWeb.stop;
      KtpRuntime.beforeRun(KtpWeb.mountDrive);
    },

    // Drive C: from the page's drive, before the program starts, once every change asked of the drive
    // so far is done (the last writes of a program just switched from among them).
    mountDrive: () => {
      const drive = Module['ktpDrive'];
      if (!drive) return;
      KtpWeb.opts = {drive, synced: {}, mounted: null};
      KtpRuntime.mountRoot(KTPFS, KtpWeb.opts);
      KtpRuntime.holdStart('ktp-drive');
      drive.settled().then(() =>
        KtpRuntime.populate(() => {
          KtpWeb.cwd = KtpRuntime.cwd();
          KtpRuntime.releaseStart('ktp-drive');
        }),
      );
    },

    // The program has ended, or the page switches to another: this one sleeps from its next wait
    // on, never to wake, and leaves the canvas, the speaker and the drive alone. What it wrote is
    // stored already (every write syncs).
    stop: () => {
      KtpWeb.stopped = true;
      KtpWeb.wake = null;
      KtpWeb.queue = [];
      if (KtpWeb.audio) {
        clearTimeout(KtpWeb.audio.quietTimer);
        KtpWeb.audio.ctx.close();
      }
      KtpWeb.audio = null;
      if (KtpWeb.opts && KtpWeb.opts.mounted) KtpWeb.opts.mounted.unmount();
    },

    testMode: () => typeof KtpWeb.clock.held === 'function',

    // ---- input ----

    input: event => {
      if (event.kind === 'key') {
        // Keys go straight into the key buffer, which keeps every one; the answer tells the page
        // whether the key was the program's or stays with the browser.
        // A direct call: ccall would wait for the whole program while it sleeps.
        const taken = KtpRuntime.withString(event.key, text => _WebHostKey(text, event.ctrl ? 1 : 0));
        KtpWeb.wakeUp();
        return taken !== 0;
      }
      KtpWeb.queue.push(event);
      KtpWeb.wakeUp();
      return true;
    },

    wakeUp: () => {
      if (KtpWeb.wake) KtpWeb.wake();
    },

    // Hands the queue to the machine at its own step. However short a click, the mouse driver keeps
    // the press for the program's next reading of the buttons. A change of the program's current
    // directory is the page's news too (its file panel shows that directory).
    pump: () => {
      while (KtpWeb.queue.length) {
        const e = KtpWeb.queue.shift();
        if (e.kind === 'button') _WebHostButton(e.button, e.down ? 1 : 0);
        else if (e.kind === 'release-all') _WebHostReleaseAll();
        else if (e.kind === 'move') _WebHostPointer(e.x, e.y);
      }
      const opts = KtpWeb.opts;
      if (opts && opts.mounted && KtpRuntime.cwd() !== KtpWeb.cwd) {
        KtpWeb.cwd = KtpRuntime.cwd();
        opts.mounted.moved();
      }
    },

    // A turn for the page now: a message comes back sooner than a timer of 0, which browsers stretch.
    post: f => {
      if (!KtpWeb.channel) {
        KtpWeb.channel = new MessageChannel();
        KtpWeb.channel.port1.onmessage = () => {
          const g = KtpWeb.posted;
          KtpWeb.posted = null;
          if (g) g();
        };
      }
      KtpWeb.posted = f;
      KtpWeb.channel.port2.postMessage(0);
    },

    // ---- sound: a soft square wave, heard once the page has had a click or a key ----

    startAudio: () => {
      if (KtpWeb.stopped) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!KtpWeb.audio) {
        try {
          const ctx = new Context();
          const osc = ctx.createOscillator();
          const gain = ctx.createGain();
          osc.type = 'square';
          gain.gain.value = 0;
          osc.connect(gain);
          gain.connect(ctx.destination);
          osc.start();
          KtpWeb.audio = {ctx, osc, gain, quietTimer: 0};
        } catch (e) {
          return;
        }
      }
      KtpWeb.applyTone();
    },

    applyTone: () => {
      const a = KtpWeb.audio;
      if (!a) return;
      const Amplitude = 0.06;
      const RampS = 0.004;
      const hz = KtpWeb.toneHz;
      clearTimeout(a.quietTimer);
      if (hz && a.ctx.state !== 'running') a.ctx.resume();
      const t = a.ctx.currentTime;
      const g = a.gain.gain;
      g.cancelScheduledValues(t);
      g.setValueAtTime(g.value, t);
      // The old pitch fades out before the new one fades in: no clicks.
      g.linearRampToValueAtTime(0, t + RampS);
      if (hz) {
        a.osc.frequency.setValueAtTime(hz, t + RampS);
        g.linearRampToValueAtTime(Amplitude, t + 2 * RampS);
      } else {
        // A silent speaker lets the audio device rest, so a quiet page costs nothing.
        a.quietTimer = setTimeout(() => {
          if (!KtpWeb.toneHz) a.ctx.suspend();
        }, 200);
      }
    },
  },

  // The runtime's own fsync hands a failed sync back as success (it wakes with a function where a
  // number is due); this one answers a refused store with EIO, so the write fails as on a full disk.
  fd_sync__deps: ['$KtpRuntime'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    // The sync starts inside the sleep: the import is called once more when the program wakes.
    return KtpRuntime.sleep(wake => KtpRuntime.syncDescriptor(fd).then(wake));
  },

  ktp_web_present__deps: ['$KtpWeb'],
  ktp_web_present: function (rgba) {
    const canvas = Module['canvas'];
    if (!canvas || KtpWeb.stopped) return;
    if (!KtpWeb.ctx) {
      // For the page's load time as the benchmarks measure it.
      if (typeof performance !== 'undefined' && performance.mark) performance.mark('ktp-first-frame');
      KtpWeb.ctx = canvas.getContext('2d', {alpha: false});
      KtpWeb.image = KtpWeb.ctx.createImageData(canvas.width, canvas.height);
    }
    const bytes = KtpWeb.image.data;
    bytes.set(KtpRuntime.heap(rgba, bytes.length));
    KtpWeb.ctx.putImageData(KtpWeb.image, 0, 0);
  },

  // The program goes on in a task of its own, never inside the page's event handler.
  ktp_web_wait__deps: ['$KtpWeb'],
  ktp_web_wait__sig: 'vi',
  ktp_web_wait: function (ms) {
    KtpRuntime.sleep(wakeUp => {
      let timer = 0;
      let finished = false;
      const finish = () => {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        KtpWeb.wake = null;
        wakeUp();
      };
      if (KtpWeb.stopped) return;
      if (KtpWeb.queue.length) {
        finish();
        return;
      }
      KtpWeb.wake = () => KtpWeb.post(finish);
      if (ms > 0) timer = setTimeout(finish, ms);
      else KtpWeb.post(finish);
    });
  },

  ktp_web_hold__deps: ['$KtpWeb'],
  ktp_web_hold__sig: 'dd',
  ktp_web_hold: function (nowMs) {
    return KtpRuntime.sleep(wakeUp => {
      if (KtpWeb.stopped) return;
      KtpWeb.clock.held(nowMs, nextMs => KtpWeb.post(() => wakeUp(nextMs)));
    });
  },

  ktp_web_test_mode__deps: ['$KtpWeb'],
  ktp_web_test_mode: function () {
    return KtpWeb.testMode() ? 1 : 0;
  },

  ktp_web_pump__deps: ['$KtpWeb'],
  ktp_web_pump: function () {
    KtpWeb.pump();
  },

  ktp_web_tone__deps: ['$KtpWeb'],
  ktp_web_tone: function (hz, nowMs) {
    if (hz === KtpWeb.toneHz || KtpWeb.stopped) return;
    KtpWeb.toneHz = hz;
    if (KtpWeb.clock.tone) KtpWeb.clock.tone(nowMs, hz);
    KtpWeb.applyTone();
  },

  ktp_web_hidden: function () {
    return typeof document !== 'undefined' && document.hidden ? 1 : 0;
  },

  ktp_web_title__deps: ['$KtpRuntime'],
  ktp_web_title: function (name) {
    if (typeof document !== 'undefined') document.title = KtpRuntime.string(name);
  },
});

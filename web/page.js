// The page around the program: the choice of program, the canvas's input, the file panel and the end.
// Each start is a fresh instance of the module (a machine switched on afresh); drive C: lives on in
// the browser's storage.
'use strict';

(function() {
  var canvas = document.getElementById('canvas');
  var params = new URLSearchParams(location.search);
  var Programs = {tegelzet: 'TEGELZET', rastrum: 'RASTRUM'};
  var MaxAddedBytes = 64 * 1024;
  var current = null;  // the running module
  var program = null;  // its name, lower case
  var errors = [];
  var lastModule = null;  // the module that ended, whose files the panel still shows

  // ---- the picture: the largest whole scale that fits, crisp ----

  function fitCanvas() {
    var screen = document.getElementById('screen');
    var width = screen.clientWidth;
    var height = window.innerHeight - screen.getBoundingClientRect().top - 8;
    var scale = Math.floor(Math.min(width / canvas.width, height / canvas.height));
    if (scale >= 1) {
      canvas.style.width = canvas.width * scale + 'px';
      canvas.style.height = canvas.height * scale + 'px';
    } else {
      // Smaller than the screen: shrunk to fit, still whole.
      canvas.style.width = '100%';
      canvas.style.height = 'auto';
    }
  }
  window.addEventListener('resize', fitCanvas);

  // ---- starting and ending ----

  function start(name) {
    program = name;
    errors = [];
    document.getElementById('ended').hidden = true;
    document.getElementById('choice').hidden = true;
    document.getElementById('panel').hidden = false;
    document.title = Programs[name];
    var options = {
      canvas: canvas,
      arguments: [name],
      print: function(text) { console.log(text); },
      printErr: function(text) {
        errors.push(text);
        console.warn(text);
      },
    };
    // The module object is the options themselves; the end may come before the start has resolved.
    options.onExit = function(code) { ended(options, code); };
    lastModule = null;
    if (window.ktpTestHooks) {
      window.ktpTestHooks.reset();
      options.ktpTestHooks = window.ktpTestHooks;
    }
    createKtp(options).then(function(module) {
      if (lastModule === module) return;  // already over
      current = module;
      if (module.ktpStorageNote) note(module.ktpStorageNote);
      module.ktpStored.catch(function(e) {
        note('The browser\'s storage refused the files (' + e + '): they last until the page is closed.');
      });
      refreshFiles(true);
    });
    fitCanvas();
    canvas.focus();
  }

  function ended(module, code) {
    current = null;
    if (window.ktpTestHooks) window.ktpTestHooks.exited(code);
    document.getElementById('ended-text').textContent =
        Programs[program] + ' has ended with exit code ' + code + '.';
    var pre = document.getElementById('ended-errors');
    pre.textContent = errors.join('\n');
    pre.hidden = errors.length === 0;
    document.getElementById('ended').hidden = false;
    document.getElementById('choice').hidden = false;
    document.getElementById('again').focus();
    // The files as the program left them, still there to download.
    lastModule = module;
    refreshFiles(true);
  }

  document.getElementById('again').addEventListener('click', function() { start(program); });
  document.querySelectorAll('#choice button').forEach(function(button) {
    button.addEventListener('click', function() {
      history.replaceState(null, '', '?program=' + button.dataset.program);
      start(button.dataset.program);
    });
  });

  // ---- pointer and keys over the canvas ----

  function screenPixel(e) {
    var rect = canvas.getBoundingClientRect();
    return {
      x: Math.floor((e.clientX - rect.left) * canvas.width / rect.width),
      y: Math.floor((e.clientY - rect.top) * canvas.height / rect.height),
    };
  }

  function send(event) {
    return current ? current.ktpInput(event) : false;
  }

  canvas.addEventListener('pointermove', function(e) {
    var p = screenPixel(e);
    send({kind: 'move', x: p.x, y: p.y});
  });
  canvas.addEventListener('pointerdown', function(e) {
    if (current) current.ktpAudioGesture();
    canvas.focus();
    // A drag that leaves the canvas still ends here.
    canvas.setPointerCapture(e.pointerId);
    // A tap on a touch screen is a left click where the finger is.
    var touch = e.pointerType === 'touch';
    if (touch) {
      var p = screenPixel(e);
      send({kind: 'move', x: p.x, y: p.y});
    }
    send({kind: 'button', button: touch ? 0 : e.button, down: true});
    e.preventDefault();
  });
  canvas.addEventListener('pointerup', function(e) {
    send({kind: 'button', button: e.pointerType === 'touch' ? 0 : e.button, down: false});
    e.preventDefault();
  });
  canvas.addEventListener('pointercancel', function() { send({kind: 'release-all'}); });
  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  window.addEventListener('blur', function() { send({kind: 'release-all'}); });

  canvas.addEventListener('keydown', function(e) {
    if (!current) return;
    current.ktpAudioGesture();
    // Alt and the system key are the browser's.
    if (e.altKey || e.metaKey || e.isComposing) return;
    if (current.ktpInput({kind: 'key', key: e.key, ctrl: e.ctrlKey})) e.preventDefault();
  });

  // ---- a touch screen's keyboard ----
  // A canvas brings up no on-screen keyboard: the Keyboard button focuses a box whose typing goes to the
  // program, a character at a time, with its Enter and its Backspace.

  var typing = document.getElementById('typing');
  var touchKeys = document.getElementById('touch-keys');
  function showTouchKeys() { touchKeys.hidden = false; }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showTouchKeys();
  canvas.addEventListener('pointerdown', function(e) { if (e.pointerType === 'touch') showTouchKeys(); });
  document.getElementById('keyboard').addEventListener('click', function() { typing.focus(); });

  function typeText(text) {
    for (var i = 0; i < text.length; ) {
      var character = String.fromCodePoint(text.codePointAt(i));
      i += character.length;
      send({kind: 'key', key: character, ctrl: false});
    }
  }
  typing.addEventListener('input', function(e) {
    // A word being composed is sent once it is complete.
    if (e.isComposing) return;
    typeText(typing.value);
    typing.value = '';
  });
  typing.addEventListener('compositionend', function() {
    typeText(typing.value);
    typing.value = '';
  });
  typing.addEventListener('beforeinput', function(e) {
    if (e.inputType === 'deleteContentBackward' && typing.value === '') send({kind: 'key', key: 'Backspace'});
    if (e.inputType === 'insertLineBreak') {
      send({kind: 'key', key: 'Enter'});
      e.preventDefault();
    }
  });
  typing.addEventListener('keydown', function(e) {
    if (!current || e.isComposing) return;
    if (e.key === 'Enter' || e.key === 'Backspace' || e.key === 'Escape') {
      send({kind: 'key', key: e.key, ctrl: false});
      e.preventDefault();
    }
  });

  // ---- the file panel ----

  function note(text) {
    document.getElementById('note').textContent = text;
  }

  function fileSystem() {
    var m = current || lastModule;
    return m ? m.ktpFS : null;
  }

  function sync() {
    var m = current || lastModule;
    return m ? m.ktpSync() : Promise.resolve();
  }

  function dosDirectory(path) {
    return 'C:' + path.replace(/\//g, '\\').toUpperCase();
  }

  function listing(fs) {
    var dir = fs.cwd();
    var files = [];
    fs.readdir(dir).forEach(function(name) {
      if (name.charAt(0) === '.') return;
      var path = (dir === '/' ? '' : dir) + '/' + name;
      var stat = fs.stat(path);
      if (fs.isFile(stat.mode)) files.push({name: name, path: path, size: stat.size});
    });
    return {dir: dir, files: files};
  }

  var shown = '';
  function refreshFiles(force) {
    var fs = fileSystem();
    if (!fs) return;
    var list = listing(fs);
    var signature = JSON.stringify(list);
    if (!force && signature === shown) return;
    shown = signature;
    document.getElementById('cwd').textContent = dosDirectory(list.dir);
    var body = document.querySelector('#files tbody');
    body.textContent = '';
    list.files.forEach(function(file) {
      var row = body.insertRow();
      var link = document.createElement('a');
      link.textContent = file.name;
      link.download = file.name;
      link.href = '#';
      // The bytes as they are at the click, not as they were when the list was drawn.
      link.addEventListener('click', function(e) {
        var data;
        try {
          data = fs.readFile(file.path);
        } catch (err) {
          e.preventDefault();
          note(file.name + ' is no longer there.');
          return refreshFiles(true);
        }
        var url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
        link.href = url;
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
      });
      row.insertCell().appendChild(link);
      var size = row.insertCell();
      size.textContent = file.size + ' bytes';
      size.className = 'size';
      var remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Delete';
      remove.setAttribute('aria-label', 'Delete ' + file.name);
      remove.addEventListener('click', function() { deleteFile(fs, file); });
      row.insertCell().appendChild(remove);
    });
    document.getElementById('no-files').hidden = list.files.length > 0;
  }
  setInterval(function() { if (!document.hidden) refreshFiles(false); }, 500);

  function deleteFile(fs, file) {
    var data = fs.readFile(file.path);
    fs.unlink(file.path);
    sync().then(function() {
      note(file.name + ' deleted.');
    }, function(e) {
      fs.writeFile(file.path, data);
      note(file.name + ' could not be deleted: ' + e);
    });
    refreshFiles(true);
  }

  // The programs see only names DOS can hold: at most eight characters, a dot and three.
  function dosName(name) {
    var dot = name.lastIndexOf('.');
    var stem = (dot < 0 ? name : name.slice(0, dot)).replace(/[^A-Za-z0-9_\-]/g, '').slice(0, 8);
    var extension = dot < 0 ? '' : name.slice(dot + 1).replace(/[^A-Za-z0-9_\-]/g, '').slice(0, 3);
    return (stem || 'FILE') + (extension ? '.' + extension : '');
  }

  function addFiles(list) {
    var fs = fileSystem();
    if (!fs) return note('Start a program first.');
    var notes = [];
    var chain = Promise.resolve();
    Array.prototype.forEach.call(list, function(file) {
      chain = chain.then(function() { return addOne(file); });
    });
    function addOne(file) {
      if (!/\.(ktp|ico)$/i.test(file.name)) {
        notes.push(file.name + ': only .ktp and .ico files are added.');
        return Promise.resolve();
      }
      if (file.size > MaxAddedBytes) {
        notes.push(file.name + ': ' + file.size + ' bytes is far more than a picture of 32 x 32.');
        return Promise.resolve();
      }
      return file.arrayBuffer().then(function(buffer) {
        var name = dosName(file.name);
        // A name that matches an existing file without regard to case replaces that file, as DOS does.
        var dir = fs.cwd();
        fs.readdir(dir).forEach(function(existing) {
          if (existing.toUpperCase() === name.toUpperCase()) name = existing;
        });
        var path = (dir === '/' ? '' : dir) + '/' + name;
        var before = null;
        try {
          before = fs.readFile(path);
        } catch (e) {
        }
        fs.writeFile(path, new Uint8Array(buffer));
        return sync().then(function() {
          notes.push(name === file.name ? name + ' added.' : file.name + ' added as ' + name + '.');
        }, function(e) {
          if (before) fs.writeFile(path, before);
          else fs.unlink(path);
          notes.push(file.name + ' not added: the browser\'s storage refused it (' + e + ').');
        });
      });
    }
    chain.then(function() {
      note(notes.join(' '));
      refreshFiles(true);
    });
  }

  var input = document.getElementById('add');
  input.addEventListener('change', function() {
    addFiles(input.files);
    input.value = '';
  });
  document.addEventListener('dragover', function(e) {
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', function(e) {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length) addFiles(e.dataTransfer.files);
  });

  // ---- the tests' hold on emulated time (only with ?test in the address) ----
  // The program pauses at the first step at or after each time the test asks for, with its picture
  // shown as it is then, so that the test's input lands at exactly that emulated moment.

  if (params.has('test')) {
    var hold = null, exitCode = null, waiter = null;
    var settle = function() {
      if (!waiter) return;
      var w = waiter;
      if (exitCode !== null) {
        waiter = null;
        return w.resolve({exited: exitCode});
      }
      if (!hold) return;
      if (hold.nowMs >= w.target) {
        waiter = null;
        return w.resolve({nowMs: hold.nowMs});
      }
      var resume = hold.resume;
      hold = null;
      resume(w.target);
    };
    window.ktpTestHooks = {
      held: function(nowMs, resume) {
        hold = {nowMs: nowMs, resume: resume};
        settle();
      },
      exited: function(code) {
        exitCode = code;
        settle();
      },
      reset: function() {
        hold = null;
        exitCode = null;
      },
    };
    window.ktpTest = {
      runTo: function(ms) {
        return new Promise(function(resolve) {
          waiter = {target: ms, resolve: resolve};
          settle();
        });
      },
      // The canvas as RGBA bytes, in base64.
      pixels: function() {
        var data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        var text = '';
        for (var i = 0; i < data.length; i += 0x8000)
          text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        return btoa(text);
      },
      errors: function() { return errors.slice(); },
      held: function() { return hold !== null; },
      sound: function() { return current ? current.ktpSound() : null; },
      // The gallery shows files in the order the file system keeps them: a test puts C:\ in the order
      // of the directory it compares with.
      reorder: function(names) {
        var fs = fileSystem();
        var kept = names.map(function(name) { return [name, fs.readFile('/' + name)]; });
        kept.forEach(function(k) { fs.unlink('/' + k[0]); });
        kept.forEach(function(k) { fs.writeFile('/' + k[0], k[1]); });
        return sync();
      },
      listing: function() { return listing(fileSystem()).files.map(function(f) { return f.name; }); },
    };
  }

  // ---- start ----

  fitCanvas();
  var asked = (params.get('program') || '').toLowerCase();
  if (Programs[asked]) start(asked);
})();

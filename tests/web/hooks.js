// The tests' hold on the page, put into it before its own scripts run (never shipped with it): the
// program pauses at the first step at or after each emulated time the test asks for, with its picture
// shown as it is then, so that the test's input lands at exactly that emulated moment. Also what the
// program printed as errors, the tones it sounded with their emulated times, and the audio graph.
(() => {
  let hold = null,
    exitCode = null,
    waiter = null,
    module = null,
    errors = [],
    tones = [];
  // The page's timers on the program's clock: each runs at the first pause at or after its time.
  let timers = [],
    lastMs = 0;
  const settle = () => {
    if (hold) {
      lastMs = hold.nowMs;
      const due = timers.filter(timer => timer.at <= hold.nowMs);
      timers = timers.filter(timer => timer.at > hold.nowMs);
      due.forEach(timer => timer.f());
    }
    if (!waiter) return;
    const w = waiter;
    if (exitCode !== null) {
      waiter = null;
      return w.resolve({exited: exitCode});
    }
    if (!hold) return;
    if (hold.nowMs >= w.target) {
      waiter = null;
      return w.resolve({nowMs: hold.nowMs});
    }
    const resume = hold.resume;
    hold = null;
    resume(Math.min(w.target, ...timers.map(timer => timer.at)));
  };

  // The audio graph as the host builds it, seen from outside.
  const audio = {ctx: null, osc: null};
  if (window.AudioContext) {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        audio.ctx = this;
      }
      createOscillator() {
        audio.osc = super.createOscillator();
        return audio.osc;
      }
    };
  }

  const hooks = {
    held(nowMs, resume) {
      hold = {nowMs, resume};
      settle();
    },
    tone(nowMs, hz) {
      tones.push([nowMs, hz]);
    },
    later(f, ms) {
      const timer = {at: (hold ? hold.nowMs : lastMs) + ms, f};
      timers.push(timer);
      return () => {
        timers = timers.filter(other => other !== timer);
      };
    },
    // The page is starting a program with these options (its module to be).
    starting(options) {
      hold = null;
      exitCode = null;
      timers = [];
      lastMs = 0;
      errors = [];
      tones = [];
      module = options;
      const printErr = options.printErr,
        onExit = options.onExit;
      options.printErr = text => {
        errors.push(text);
        printErr(text);
      };
      options.onExit = code => {
        onExit(code);
        if (module !== options) return;
        exitCode = code;
        settle();
      };
    },
  };
  window.ktpTestHooks = hooks;

  const drive = () => module && module.ktpDrive;
  const canvas = () => document.getElementById('canvas');
  window.ktpTest = {
    runTo: ms =>
      new Promise(resolve => {
        waiter = {target: ms, resolve};
        settle();
      }),
    // The canvas as RGBA bytes, in base64.
    pixels() {
      const c = canvas();
      const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000)
        text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return btoa(text);
    },
    errors: () => errors.slice(),
    held: () => hold !== null,
    sound: () => ({
      tones: tones.slice(),
      state: audio.ctx ? audio.ctx.state : 'none',
      type: audio.osc ? audio.osc.type : '',
      frequency: audio.osc ? audio.osc.frequency.value : 0,
    }),
    // The gallery shows files in the order the file system keeps them: a test puts C:\ in the order
    // of the directory it compares with.
    reorder(names) {
      const d = drive();
      const kept = names.map(name => ({path: '/' + name, bytes: d.read('/' + name)}));
      return d.change([...kept.map(k => ({path: k.path, bytes: null})), ...kept]);
    },
    // The files the panel lists, as the user sees them.
    listing: () => Array.from(document.querySelectorAll('#files tbody tr td.name a'), a => a.textContent),
    read: path => drive().read(path),
  };
})();

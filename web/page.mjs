// The page around the programs: the choice of program, its start, its end and a switch at any time.
// Each start is a fresh instance of the module (a machine switched on afresh); drive C: lives on in
// the browser's storage.
import {useDriveOf} from './drive.mjs';
import {attachInput} from './input.mjs';
import {attachPanel, note} from './panel.mjs';

const canvas = document.getElementById('canvas');
const landing = document.getElementById('choice');
let programs = [];      // from programs.json: {id, name, title, icon, summary}
let running = null;     // the module of the program running now
let program = null;     // its entry of programs
let generation = 0;     // which start the callbacks belong to

// ---- the picture ----
// The panel goes beside the screen while the picture can still be at its own size there, else below.
// An upright phone shows the picture across its whole width; otherwise it takes the largest whole
// scale that fits the width and the height below the header (crisp), or less than its own size when
// even that does not fit.

function fitCanvas() {
  const main = document.querySelector('main');
  const panel = document.getElementById('panel');
  const style = getComputedStyle(main);
  const inner = main.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const gap = parseFloat(style.columnGap) || 0;
  main.classList.remove('stacked');
  const panelWidth = panel.getBoundingClientRect().width + gap;
  const portrait = window.innerHeight > window.innerWidth;
  const bar = document.getElementById('touch-keys');
  const below = bar.getBoundingClientRect().height + (bar.offsetParent ? 8 : 0);
  const top = document.getElementById('screen').getBoundingClientRect().top + window.scrollY;
  const height = portrait ? Infinity : window.innerHeight - top - below - 8;
  // Beside it when the picture can be as big there as the height lets it be anyway (or its own size).
  const beside = !portrait && inner - panelWidth >= Math.min(canvas.width, height * canvas.width / canvas.height);
  main.classList.toggle('stacked', !beside);
  const width = beside ? inner - panelWidth : inner;
  const scale = Math.min(width / canvas.width, height / canvas.height);
  const shown = portrait ? scale : scale >= 1 ? Math.floor(scale) : scale;
  canvas.style.width = Math.floor(canvas.width * shown) + 'px';
  canvas.style.height = Math.floor(canvas.height * shown) + 'px';
  // The touch bar under the picture wraps within its width instead of widening the screen's column.
  document.getElementById('screen').style.width = canvas.style.width;
}
window.addEventListener('resize', fitCanvas);

// ---- starting, switching and ending ----

function showRunning(yes) {
  landing.hidden = yes;
  document.getElementById('switch').hidden = !yes;
  document.getElementById('ended').hidden = true;
  document.body.classList.toggle('running', yes);
}

function start(entry) {
  const mine = ++generation;
  if (running) {
    // A switch: the program's runtime stops where it is, its writes already stored.
    try {
      running.ktpStop();
    } catch (e) {
    }
  }
  running = null;
  program = entry;
  showRunning(true);
  document.title = entry.name;
  history.replaceState(null, '', '?program=' + entry.id);
  for (const b of document.querySelectorAll('#switch button[data-program]'))
    b.setAttribute('aria-pressed', String(b.dataset.program === entry.id));
  const errors = [];
  const options = {
    canvas,
    arguments: [entry.id],
    print: text => console.log(text),
    printErr: text => {
      errors.push(text);
      console.warn(text);
    },
  };
  // The module object is the options themselves; the end may come before the start has resolved.
  options.onExit = code => { if (mine === generation) ended(options, code, errors); };
  if (window.ktpTestHooks) window.ktpTestHooks.starting(options);
  window.createKtp(options).then(module => {
    if (mine !== generation || module.ktpEnded) return;
    running = module;
    if (module.ktpStorageNote) note(module.ktpStorageNote);
    module.ktpStored.catch(e => {
      note('The browser\'s storage refused the files (' + e + '): they last until the page is closed.');
    });
    useDriveOf(module);
  });
  fitCanvas();
  canvas.focus();
}

function ended(module, code, errors) {
  module.ktpEnded = true;
  running = null;
  // Exit code 0 is the program's own EXIT; any other is its failure, which it printed.
  document.getElementById('ended-text').textContent =
      code === 0 ? program.name + ' ended.' : program.name + ' ended with exit code ' + code + '.';
  const pre = document.getElementById('ended-errors');
  pre.textContent = errors.join('\n');
  pre.hidden = errors.length === 0;
  showRunning(false);
  landing.hidden = false;
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
  // The files as the program left them, still there to download.
  useDriveOf(module);
}

const target = {
  send: event => running ? running.ktpInput(event) : false,
  gesture: () => { if (running) running.ktpAudioGesture(); },
  // A test that holds the program's clock keeps these timers on it too.
  later: (f, ms) => {
    const hooks = window.ktpTestHooks;
    if (hooks && hooks.later) return hooks.later(f, ms);
    const id = setTimeout(f, ms);
    return () => clearTimeout(id);
  },
};

function programButton(entry, withSummary) {
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.program = entry.id;
  button.title = entry.title;
  const icon = document.createElement('img');
  icon.src = entry.icon;
  icon.alt = '';
  icon.width = icon.height = 32;
  const name = document.createElement('b');
  name.textContent = entry.name;
  button.append(icon, name);
  if (withSummary) {
    const summary = document.createElement('span');
    summary.textContent = entry.summary;
    button.append(summary);
  }
  button.addEventListener('click', () => start(entry));
  return button;
}

async function main() {
  // Kept for the next visit without the network (only over http(s) or on this machine).
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  attachInput(canvas, target);
  attachPanel();
  document.getElementById('again').addEventListener('click', () => start(program));
  document.getElementById('restart').addEventListener('click', () => start(program));
  try {
    programs = await (await fetch('programs.json')).json();
  } catch (e) {
    programs = [];
  }
  const cards = document.getElementById('choices');
  const switcher = document.getElementById('switch');
  for (const entry of programs) {
    cards.append(programButton(entry, true));
    switcher.insertBefore(programButton(entry, false), document.getElementById('restart'));
  }
  fitCanvas();
  const asked = new URLSearchParams(location.search).get('program');
  const entry = programs.find(p => p.id === (asked || '').toLowerCase());
  if (entry) start(entry);
}
main();

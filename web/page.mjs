// The page around the programs: the choice of program, its start, its end and a switch at any time.
// Each start is a fresh instance of the module (a machine switched on afresh) with the page's drive
// C: mounted; the drive is the page's, there before any program and after every one.
import createKtp from './ktp.js';
import {openDrive} from './drive.mjs';
import {attachInput} from './input.mjs';
import {attachPanel, note} from './panel.mjs';

// The page's clock, chosen once: a test's, when one put its hooks in before the page's scripts
// (its programs pause at each step for it), else real time. Every timer of the page and the module's
// host take this one.
const clock = window.ktpTestHooks || {
  later: (f, ms) => {
    const id = setTimeout(f, ms);
    return () => clearTimeout(id);
  },
};

// The files the page comes with, for a first visit and for "Restore the samples"; none when they
// cannot be had.
async function fetchSamples() {
  try {
    const names = await (await fetch('samples.json')).json();
    const files = {};
    for (const name of names) {
      const response = await fetch('samples/' + name);
      if (response.ok) files[name] = new Uint8Array(await response.arrayBuffer());
    }
    return files;
  } catch (e) {
    return {};
  }
}

async function startDrive() {
  const drive = await openDrive({
    storage: typeof indexedDB !== 'undefined' ? indexedDB : null,
    samples: await fetchSamples(),
  });
  if (drive.note) note(drive.note);
  drive.stored.catch(e => {
    note(`The browser's storage refused the files (${e}): they last until the page is closed.`);
  });
  return drive;
}
const driveReady = startDrive();

const canvas = document.getElementById('canvas');
const landing = document.getElementById('choice');
let programs = []; // from programs.json: {id, name, title, icon, summary}
let running = null; // the module of the program running now
let program = null; // its entry of programs
let generation = 0; // which start the callbacks belong to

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
  const beside =
    !portrait && inner - panelWidth >= Math.min(canvas.width, (height * canvas.width) / canvas.height);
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

async function start(entry) {
  const mine = ++generation;
  stopRunning();
  program = entry;
  showRunning(true);
  document.title = entry.name;
  history.replaceState(null, '', '?program=' + entry.id);
  for (const b of document.querySelectorAll('#switch button[data-program]'))
    b.setAttribute('aria-pressed', String(b.dataset.program === entry.id));
  fitCanvas();
  canvas.focus();
  const drive = await driveReady;
  if (mine !== generation) return;
  const errors = [];
  const options = {
    ktpDrive: drive,
    ktpClock: clock,
    canvas,
    arguments: [entry.id],
    print: text => console.log(text),
    printErr: text => {
      errors.push(text);
      console.warn(text);
    },
  };
  // The module object is the options themselves; the end may come before the start has resolved.
  options.onExit = code => {
    if (mine === generation) ended(options, code, errors);
  };
  if (clock.starting) clock.starting(options);
  createKtp(options).then(module => {
    if (mine !== generation || module.ktpEnded) return;
    running = module;
  });
}

// A switch or a restart: the program's runtime stops where it is, its writes already stored, and
// lets go of the drive.
function stopRunning() {
  if (running) {
    try {
      running.ktpStop();
    } catch (e) {
      // A runtime that failed on its own start has nothing left to stop.
    }
  }
  running = null;
}

function ended(module, code, errors) {
  module.ktpEnded = true;
  // The program has let go of the drive: the panel shows the drive as it is.
  if (module.ktpStop) module.ktpStop();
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
}

const target = {
  send: event => (running ? running.ktpInput(event) : false),
  gesture: () => {
    if (running) running.ktpAudioGesture();
  },
  later: clock.later,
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
  attachPanel(driveReady);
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

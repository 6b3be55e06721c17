// Drive C: as the page sees it: the running program's, or after its end the one it left, which the
// panel still shows and works on. Whoever listens hears of every change, the program's own included.

let drive = null;
const listeners = [];

function changed() {
  for (const f of listeners) f();
}

// module: the program's module, or null when there is none yet.
export function useDriveOf(module) {
  drive = module ? module.ktpDrive : null;
  if (drive) drive.onChange(() => { if (module.ktpDrive === drive) changed(); });
  changed();
}

export function currentDrive() {
  return drive;
}

export function onDriveChange(f) {
  listeners.push(f);
}

// For names shown to the user: /SUB/X.KTP is C:\SUB\X.KTP.
export function dosPath(path) {
  return 'C:' + path.replace(/\//g, '\\').toUpperCase();
}

export function pathIn(dir, name) {
  return (dir === '/' ? '' : dir) + '/' + name;
}

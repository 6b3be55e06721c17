// Drive C: of the page, kept in the browser's storage (IndexedDB) between visits: paths ('/NAME' is
// C:\NAME) to directories and files. The page lists, reads and changes it whether a program runs or
// not. A running program's file system is mounted over it (the host's drive type): the program's
// changes come in through sync, the page's go out to the program's tree. Every change is stored first
// and takes effect only once the store has it, so that what the page shows is what the next visit
// finds, and a change the store refuses changes nothing.

const DbName = 'ktp-drive-c';

function request(req) {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = e => {
      e.preventDefault();
      reject(req.error);
    };
  });
}

function basename(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}

function parentOf(path) {
  const slash = path.lastIndexOf('/');
  return slash <= 0 ? '/' : path.slice(0, slash);
}

// For names shown to the user: /SUB/X.KTP is C:\SUB\X.KTP.
export function dosPath(path) {
  return 'C:' + path.replace(/\//g, '\\').toUpperCase();
}

export function pathIn(dir, name) {
  return (dir === '/' ? '' : dir) + '/' + name;
}

async function openStore(storage) {
  const open = storage.open(DbName, 1);
  open.onupgradeneeded = () => {
    open.result.createObjectStore('entries');
    open.result.createObjectStore('meta');
  };
  const db = await request(open);
  const tx = db.transaction(['entries', 'meta'], 'readonly');
  const entries = tx.objectStore('entries');
  const [paths, values, initialised] = await Promise.all([
    request(entries.getAllKeys()),
    request(entries.getAll()),
    request(tx.objectStore('meta').get('initialised')),
  ]);
  return {db, paths, values, initialised: Boolean(initialised)};
}

// One transaction: each [path, entry] put (entry {dir: true} or {dir: false, data}) or, for a null
// entry, deleted.
function store(db, changes) {
  return new Promise((resolve, reject) => {
    let tx;
    try {
      tx = db.transaction(['entries', 'meta'], 'readwrite');
      const entries = tx.objectStore('entries');
      for (const [path, entry] of changes) {
        if (entry) entries.put(entry, path);
        else entries.delete(path);
      }
      tx.objectStore('meta').put(true, 'initialised');
    } catch (e) {
      if (tx) tx.abort();
      reject(e);
      return;
    }
    tx.oncomplete = () => resolve();
    tx.onerror = e => e.preventDefault();
    tx.onabort = () => reject(tx.error || new Error('storage transaction aborted'));
  });
}

// The drive, once its store is read. storage: the browser's IndexedDB, or null where there is none;
// samples: the files the page comes with (name -> bytes), put into C:\ on the very first visit and
// at hand to bring back.
export async function openDrive({storage, samples}) {
  const entries = new Map();
  // Kept in memory but not yet in the store (the store refused them): every later store takes them.
  const unstored = new Set();
  // In the store but not on the drive: a write the page was closed in the middle of.
  let stale = [];
  const listeners = [];
  let db = null;
  let note = null;
  let chain = Promise.resolve();
  let tree = null; // the running program's file system, mounted over the drive
  let lastDir = '/';

  const changed = () => {
    for (const f of listeners) f();
  };
  const apply = changes => {
    for (const [path, entry] of changes) {
      if (entry) entries.set(path, entry);
      else entries.delete(path);
    }
  };

  let loaded = null;
  if (!storage) {
    note = 'This browser keeps no files: they last until the page is closed.';
  } else {
    try {
      loaded = await openStore(storage);
      db = loaded.db;
    } catch (e) {
      note = `The browser refused its storage (${e}): files last until the page is closed.`;
    }
  }
  if (loaded && loaded.initialised) {
    loaded.paths.forEach((path, i) => {
      // A hidden name is a write broken off: never a file of the user's.
      if (basename(path).startsWith('.')) stale.push(path);
      else entries.set(path, loaded.values[i]);
    });
  } else {
    for (const [name, bytes] of Object.entries(samples)) {
      entries.set('/' + name, {dir: false, data: bytes});
      unstored.add('/' + name);
    }
  }

  // Changes one at a time, in the order asked for; collect() says them at their turn, as
  // [[path, entry or null]]. echo: the change is the page's, and the program's tree takes it too.
  const commit = (collect, echo) => {
    const run = chain.then(async () => {
      const changes = collect();
      if (db) {
        const pending = new Map([...unstored].map(path => [path, entries.get(path) || null]));
        for (const path of stale) pending.set(path, null);
        for (const [path, entry] of changes) pending.set(path, entry);
        await store(db, [...pending]);
        unstored.clear();
        stale = [];
      }
      apply(changes);
      if (echo && tree) tree.apply(changes);
      changed();
    });
    chain = run.catch(() => {});
    return run;
  };

  const drive = {
    // What the page should tell of the storage (none, or refused), or null.
    note,
    samples,
    // The current directory: the running program's, else the last one it had while that is still
    // there.
    cwd() {
      if (tree) lastDir = tree.cwd();
      if (lastDir !== '/' && !(entries.get(lastDir) || {}).dir) lastDir = '/';
      return lastDir;
    },
    // The current directory's files by name, so that the rows keep one order from visit to visit.
    list() {
      const dir = drive.cwd();
      const files = [];
      for (const [path, entry] of entries) {
        const name = basename(path);
        if (entry.dir || name.startsWith('.') || parentOf(path) !== dir) continue;
        files.push({name, path, size: entry.data.length});
      }
      files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
      return {dir, files};
    },
    // The bytes of a file, or null when there is none.
    read(path) {
      const entry = entries.get(path);
      return entry && !entry.dir ? entry.data : null;
    },
    // Writes (bytes) or deletes (null) each {path, bytes}, all at once or, when the store refuses,
    // none.
    change(list) {
      return commit(
        () => list.map(({path, bytes}) => [path, bytes ? {dir: false, data: bytes.slice()} : null]),
        true,
      );
    },
    // Resolves once every change asked for so far is done, stored or refused.
    settled() {
      return chain;
    },
    // f() whenever the files or the current directory may have changed.
    onChange(f) {
      listeners.push(f);
    },

    // ---- for the program's file system (the host's drive type) ----
    // Every entry, parents before their children.
    entries() {
      return [...entries].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
    },
    // The program's own changes, said by collect() at their turn; not given back to its tree.
    sync(collect) {
      return commit(collect, false);
    },
    // tree: {apply(changes), cwd()}. Returns what the host calls when the program's current
    // directory has changed, and when the program is gone.
    mount(mounted) {
      tree = mounted;
      changed();
      return {
        moved: () => {
          if (tree === mounted) changed();
        },
        unmount: () => {
          if (tree !== mounted) return;
          lastDir = tree.cwd();
          tree = null;
          changed();
        },
      };
    },
  };
  // The samples go into the store at once on a first visit; a refusal leaves them for this visit.
  if (unstored.size) {
    drive.stored = commit(() => [], false);
  } else {
    drive.stored = Promise.resolve();
  }
  return drive;
}

// Drive C: belongs to the page, not to a program. Files dropped on the landing page before any
// program runs are stored and listed, a line each in the note, in one order from visit to visit, and
// the program started next finds them (its gallery equals the replay tool's on the same files). After
// EXIT the panel works on the drive as it is, and the next program finds what it did there. A sync
// that the browser's storage refuses is an I/O error to the program (run-time error 101), and nothing
// is lost: the earlier file, and every other, as it was, in the store too.
import * as t from './support.mjs';

const samples = t.sampleFiles();
const picture = t.pictureFile((x, y) => (x + 2 * y) % 16, '.ktp');
const png = t.ktpicoConvert('to-png', 'ZON.KTP', samples['ZON.KTP']);
const listing = s => s.page.evaluate(() => window.ktpTest.listing());
const bytesOf = (s, name) => s.page.evaluate(name => Array.from(window.ktpTest.read('/' + name) || []), name);
const landing = async s => {
  await t.hook(s);
  await s.page.goto(s.url);
  await s.page.waitForSelector('#choices button');
  await s.page.locator('#files a').first().waitFor();
};
// VIEW's gallery in the page and under the replay tool, on the same files in the same order.
// Returns the program's exit code if the steps after the shot (more) ended it.
const gallery = async (s, files, name, more = []) => {
  const script = [
    ['wait', 1000],
    ['move', 135, 135],
    ['click', 'left', 50],
    ['wait', 3000],
    ['screen', name],
    ...more,
  ];
  const replay = t.replay('tegelzet', script, files);
  await s.page.evaluate(names => window.ktpTest.reorder(names), t.directoryOrder(replay.run));
  return t.play(s, script, replay.shots);
};
const exit = [
  ['click', 'right', 50],
  ['wait', 1000],
  ['move', 200, 205],
  ['click', 'left', 50],
  ['wait', 8000],
];

// ---- dropped before any program ----
const s = await t.session();
await landing(s);
await t.drop(s, {'DIAG.KTP': picture, 'notes.txt': new TextEncoder().encode('hello'), 'zon.png': png});
await t.awaitNote(s, /zon\.png: /);
const lines = (await t.noteText(s)).split('\n').filter(line => line);
const converted = /^zon\.png: made (\S+\.KTP) and (\S+\.ICO) from a PNG of 32 x 32/.exec(lines[2] || '');
t.check(
  lines.length === 3 &&
    lines[0].startsWith('DIAG.KTP: stored as DIAG.KTP') &&
    lines[1].startsWith('notes.txt: refused: ') &&
    converted,
  'the note on the three dropped files is not a line each: ' + lines.join(' | '),
);
const made = ['DIAG.KTP', ...(converted ? converted.slice(1) : [])];
const first = await listing(s);
for (const name of made)
  t.check(first.includes(name), `${name} is not listed after the drop: ${first.join(' ')}`);
const stored = await t.storedEntries(s);
for (const name of made)
  t.check(stored['/' + name], `${name} is not in the browser's storage after the drop`);
t.check(
  stored['/DIAG.KTP'] && stored['/DIAG.KTP'].equals(picture),
  'the stored DIAG.KTP is not the dropped file',
);

// The next visit lists the same files in the same order, and TEGELZET finds them.
await landing(s);
const again = await listing(s);
t.check(
  JSON.stringify(again) === JSON.stringify(first),
  `the rows changed order: ${first.join(' ')} | ${again.join(' ')}`,
);
await s.page.locator('#choices button[data-program="tegelzet"]').click();
await s.page.waitForFunction(() => document.title === 'TEGELZET' && window.ktpTest.held());
const files = {...samples};
for (const name of made) files[name] = Buffer.from(await bytesOf(s, name));
t.check((await gallery(s, files, 'with_dropped', exit)) === 0, 'EXIT did not end TEGELZET with 0');

// ---- after EXIT: the drive as it is ----
await s.page.locator('#files button[aria-label="Delete DIAG.KTP"]').click();
await t.awaitNote(s, /DIAG\.KTP deleted/);
t.check(!(await listing(s)).includes('DIAG.KTP'), 'DIAG.KTP is still listed after its Delete after EXIT');
t.check(!(await t.storedEntries(s))['/DIAG.KTP'], 'DIAG.KTP deleted after EXIT is still in the storage');
await s.page.locator('#files button[aria-label="Delete HART.KTP"]').click();
await t.awaitNote(s, /HART\.KTP deleted/);
await s.page.locator('#restore').click();
await t.awaitNote(s, /Back in C:\\: HART\.KTP\./);
await s.page.locator('#again').click();
await s.page.waitForFunction(() => document.title === 'TEGELZET' && window.ktpTest.held());
delete files['DIAG.KTP'];
await gallery(s, files, 'after_exit');

// ---- a sync the storage refuses ----
const r = await t.freshContext(s);
await t.open(r, 'rastrum');
const before = await t.storedEntries(r);
const refuse = on =>
  r.page.evaluate(on => {
    const real = IDBDatabase.prototype.ktpRealTransaction || IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.ktpRealTransaction = real;
    IDBDatabase.prototype.transaction = function (names, mode) {
      if (on && mode === 'readwrite') throw new DOMException('the disk is full', 'QuotaExceededError');
      return real.call(this, names, mode);
    };
  }, on);
const save = [
  ...t.rastrumLoad('zon'),
  ['call', () => refuse(true)],
  ['move', 200, 135],
  ['click', 'left', 50],
  ['wait', 3000],
];
const exited = await t.play(r, save, t.work);
t.check(exited === 101, `SAVE into a refusing storage ended RASTRUM with ${exited}, not run-time error 101`);
const errors = await r.page.evaluate(() => window.ktpTest.errors());
t.check(
  errors[0] === 'Runtime error 101' && /I\/O error/i.test(errors[1] || ''),
  'the program was not told of an I/O error: ' + errors.join(' | '),
);
t.check(
  Buffer.from(await bytesOf(r, 'ZON.KTP')).equals(samples['ZON.KTP']),
  'ZON.KTP is not as it was after the refused SAVE',
);
await r.page.locator('#files button[aria-label="Delete HART.ICO"]').click();
await t.awaitNote(r, /HART\.ICO could not be deleted/);
t.check((await listing(r)).includes('HART.ICO'), 'a Delete the storage refused took HART.ICO off the list');
t.check(
  Buffer.from(await bytesOf(r, 'HART.ICO')).equals(samples['HART.ICO']),
  'a Delete the storage refused took HART.ICO off the drive',
);
await refuse(false);
const after = await t.storedEntries(r);
t.check(
  JSON.stringify(Object.keys(after).sort()) === JSON.stringify(Object.keys(before).sort()) &&
    Object.keys(before).every(key => (before[key] ? before[key].equals(after[key]) : after[key] === null)),
  'the storage changed under refused writes: ' + Object.keys(after).join(' '),
);
await t.open(r, 'rastrum');
const kept = await listing(r);
for (const name of Object.keys(samples))
  t.check(kept.includes(name), `${name} is gone after the refused writes`);
await t.finish('drive');

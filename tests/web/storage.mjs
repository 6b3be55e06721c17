// Drive C: in the browser's storage: what the user adds or deletes is still so at the next visit (the
// samples come only on the first, and a write broken off by closing the page leaves nothing), and a write that a full storage quota refuses ends the program as a
// full disk does, with run-time error 101, the earlier file of that name intact.
import fs from 'node:fs';
import path from 'node:path';
import * as t from './support.mjs';

const earlier = t.pictureFile((x, y) => (x * y) % 16, '.ktp');
const icon = t.pictureFile((x, y) => (x + 3 * y) % 16, '.ico');
const listing = s => s.page.evaluate(() => window.ktpTest.listing());
const add = async (s, name, bytes) => {
  const file = path.join(t.work, name);
  fs.writeFileSync(file, bytes);
  await s.page.setInputFiles('#add', file);
  await t.awaitNote(s, new RegExp(name.replace('.', '\\.') + ': stored as'));
};

// Kept between visits.
const s = await t.session();
await t.open(s, 'rastrum');
await add(s, 'DIAG.KTP', earlier);
await add(s, 'DIAG.ICO', icon);
await s.page.locator('#files button[aria-label="Delete HART.ICO"]').click();
await t.awaitNote(s, /HART\.ICO deleted/);
// What a write leaves in the store when the page is closed in its middle: its hidden temporary file.
const storedPaths = () =>
  s.page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('ktp-drive-c', 1);
        open.onsuccess = () => {
          const keys = open.result.transaction('entries').objectStore('entries').getAllKeys();
          keys.onsuccess = () => {
            open.result.close();
            resolve(keys.result);
          };
        };
        open.onerror = () => reject(open.error);
      }),
  );
await s.page.evaluate(
  () =>
    new Promise(resolve => {
      const open = indexedDB.open('ktp-drive-c', 1);
      open.onsuccess = () => {
        const tx = open.result.transaction('entries', 'readwrite');
        tx.objectStore('entries').put({dir: false, data: new Uint8Array(100)}, '/.ktp-42-7.tmp');
        tx.oncomplete = () => {
          open.result.close();
          resolve();
        };
      };
    }),
);
await t.open(s, 'rastrum');
const after = await listing(s);
t.check(
  after.includes('DIAG.KTP') && after.includes('DIAG.ICO'),
  'the added files are gone after a reload: ' + after,
);
t.check(!after.includes('HART.ICO'), 'a deleted sample came back after a reload');
t.check(after.includes('HART.KTP'), 'a sample that was not deleted is gone after a reload');
await add(s, 'MORE.KTP', earlier);
t.check(
  !(await storedPaths()).includes('/.ktp-42-7.tmp'),
  "the store keeps a broken-off write's temporary file",
);

// A visitor whose storage quota is full from the start: the samples are there, but only for as long
// as the page is open; a file of the user's own is refused with a clear answer; and RASTRUM's SAVE of
// HART over the sample HART.KTP ends the program with run-time error 101, HART.KTP as it was.
const full = await t.freshContext(s, 1);
await t.open(full, 'rastrum');
await t.awaitNote(full, /storage/);
const file = path.join(t.work, 'MINE.KTP');
fs.writeFileSync(file, earlier);
await full.page.setInputFiles('#add', file);
await t.awaitNote(full, /MINE\.KTP: not added: the browser's storage refused it/);
t.check(!(await listing(full)).includes('MINE.KTP'), 'a file the storage refused is listed all the same');
const sample = t.sampleFiles()['HART.KTP'];
const script = [...t.rastrumLoad('hart'), ['move', 200, 135], ['click', 'left', 50], ['wait', 3000]];
const exited = await t.play(full, script, t.work);
t.check(
  exited === 101,
  `SAVE into a full storage ended the program with ${exited}, expected run-time error 101`,
);
const errors = await full.page.evaluate(() => window.ktpTest.errors());
t.check(errors[0] === 'Runtime error 101', 'the page shows no "Runtime error 101": ' + errors.join(' | '));
t.check(
  /exit code 101\.$/.test(await full.page.locator('#ended-text').textContent()),
  'the page does not say exit code 101',
);
t.check(
  (await t.download(full, 'HART.KTP')).bytes.equals(sample),
  'HART.KTP is not intact after the refused write',
);
await t.finish('storage');

// The file panel: a delete can be undone, and "Restore the samples" brings back the deleted samples
// (leaving a changed one as the user made it), both lasting to the next visit; several files added at
// once are all stored, with a word on each; the page's own Delete buttons and links name their file.
import fs from 'node:fs';
import path from 'node:path';
import * as t from './support.mjs';

const s = await t.session();
const page = s.page;
const samples = t.sampleFiles();
const listing = () => page.evaluate(() => window.ktpTest.listing());
const bytesOf = name => page.evaluate(name => Array.from(window.ktpTest.read('/' + name) || []), name);
await t.open(s, 'tegelzet');

// Deleted, then undone.
await page.locator('#files button[aria-label="Delete HART.ICO"]').click();
await t.awaitNote(s, /HART\.ICO deleted/);
t.check(!(await listing()).includes('HART.ICO'), 'HART.ICO is still listed after its Delete');
await page.locator('#note button', {hasText: 'Undo'}).click();
await t.awaitNote(s, /HART\.ICO is back/);
t.check(
  Buffer.from(await bytesOf('HART.ICO')).equals(samples['HART.ICO']),
  'the undone HART.ICO is not as it was',
);

// Three samples deleted, one of them then replaced by a file of the user's own, and the samples
// restored.
const mine = t.pictureFile((x, y) => (x ^ y) % 16, '.ktp');
for (const name of ['BOOM.KTP', 'ZON.ICO', 'APPEL.KTP']) {
  await page.locator(`#files button[aria-label="Delete ${name}"]`).click();
  await t.awaitNote(s, new RegExp(name.replace('.', '\\.') + ' deleted'));
}
const files = ['APPEL.KTP', 'EIGEN.KTP'].map(name => {
  const file = path.join(t.work, name);
  fs.writeFileSync(file, mine);
  return file;
});
await page.setInputFiles('#add', files);
await t.awaitNote(s, /^APPEL\.KTP: stored as APPEL\.KTP.*\nEIGEN\.KTP: stored as EIGEN\.KTP/);
await page.locator('#restore').click();
await t.awaitNote(s, /Back in C:\\: BOOM\.KTP, ZON\.ICO\./);

// All of it as it was left at the next visit.
await t.open(s, 'tegelzet');
const after = await listing();
for (const name of Object.keys(samples))
  t.check(after.includes(name), `${name} is missing after the samples were restored and the page reloaded`);
t.check(after.includes('EIGEN.KTP'), 'the file added beside the samples is gone after a reload');
t.check(
  Buffer.from(await bytesOf('BOOM.KTP')).equals(samples['BOOM.KTP']),
  'the restored BOOM.KTP is not the sample',
);
t.check(
  Buffer.from(await bytesOf('APPEL.KTP')).equals(mine),
  "restoring the samples undid the user's APPEL.KTP",
);
await page.locator('#restore').click();
await t.awaitNote(s, /The samples are all in C:\\/);
await t.finish('files');

// The page without the network: after one visit it starts from what its service worker kept, both
// programs run, and a file SAVE writes there is downloaded as ktpico makes it. A new build on the
// server runs at the next visit, replaces the kept copy (one cache, named after the new build) and
// leaves C:\ as it was.
import fs from 'node:fs';
import path from 'node:path';
import * as t from './support.mjs';

const site = path.join(t.work, 'site');
fs.cpSync(process.env.KTP_PAGE_DIR, site, {recursive: true});
const s = await t.session(site);
const page = s.page;
const files = t.sampleFiles();
const keptCaches = () => page.evaluate(() => caches.keys());
const controlled = () => page.waitForFunction(() => navigator.serviceWorker.controller !== null);

await t.open(s, 'tegelzet');
await page.evaluate(() => navigator.serviceWorker.ready);
await controlled();
const first = await keptCaches();
t.check(
  first.length === 1 && /^ktp-page-[0-9a-f]{16}$/.test(first[0]),
  'the kept copy is not one cache named after the build: ' + first,
);

// Offline: TEGELZET saves HART as an icon, RASTRUM starts.
await s.context.setOffline(true);
const order = t.directoryOrder(t.replay('tegelzet', [['wait', 1]], files).run);
const index = order.filter(name => /\.KTP$/.test(name)).indexOf('HART.KTP');
const tile = [4 + 40 * (index % 16) + 16, 4 + 40 * Math.floor(index / 16) + 16];
const save = [
  ['wait', 1000],
  ['screen', 'menu'],
  ['move', 135, 135],
  ['click', 'left', 50],
  ['wait', 3000],
  ['click', 'right', 50],
  ['wait', 500],
  ['move', 200, 135],
  ['click', 'left', 50],
  ['wait', 1300],
  ['move', ...tile],
  ['click', 'left', 50],
  ['wait', 300],
  ['type', 'zonder'],
  ['key', 'enter'],
  ['wait', 9000],
  ['screen', 'saved'],
];
const replay = t.replay('tegelzet', save, files);
await t.open(s, 'tegelzet');
t.check((await page.evaluate(() => navigator.onLine)) === false, 'the page is not offline');
await page.evaluate(names => window.ktpTest.reorder(names), order);
await t.play(s, save, replay.shots);
const icon = await t.download(s, 'ZONDER.ico');
t.check(
  icon.bytes.equals(t.ktpicoConvert('to-ico', 'HART.KTP', files['HART.KTP'])),
  "the icon saved offline is not ktpico's icon of HART.KTP",
);
const prompt = [
  ['wait', 300],
  ['screen', 'prompt'],
];
const replayR = t.replay('rastrum', prompt, files);
await t.open(s, 'rastrum');
await t.play(s, prompt, replayR.shots, {prompt: [[0, 38, 639, 50]]});

// A new build on the server: another line for TEGELZET, and a worker of another build.
await s.context.setOffline(false);
const programsFile = path.join(site, 'programs.json');
fs.writeFileSync(
  programsFile,
  fs.readFileSync(programsFile, 'utf8').replace(/"summary": ?"Shows/, '"summary": "Now shows'),
);
const worker = path.join(site, 'sw.js');
fs.writeFileSync(
  worker,
  fs.readFileSync(worker, 'utf8').replace(/const Build = '[0-9a-f]+'/, "const Build = '0123456789abcdef'"),
);
await page.goto(s.url);
await page.locator('#choices button', {hasText: 'Now shows'}).waitFor({timeout: 10000});
let caches = [];
for (let tries = 0; tries < 100; tries++) {
  caches = await keptCaches();
  if (caches.length === 1 && caches[0] === 'ktp-page-0123456789abcdef') break;
  await page.waitForTimeout(100);
}
t.check(
  caches.length === 1 && caches[0] === 'ktp-page-0123456789abcdef',
  "the new build's worker did not replace the kept copy: " + caches.join(' '),
);
// And offline again: the new build, C:\ as it was.
await s.context.setOffline(true);
await t.open(s, 'tegelzet');
t.check(
  (await page.locator('#choices button', {hasText: 'Now shows'}).count()) === 1,
  'offline after the new build, the page is not the new build',
);
const listing = await page.evaluate(() => window.ktpTest.listing());
t.check(
  listing.includes('ZONDER.ico') && Object.keys(files).every(name => listing.includes(name)),
  'C:\\ is not as it was after the new build: ' + listing.join(' '),
);
await t.finish('offline');

// TEGELZET in the page with a file of the user's own: an image file dropped onto the page while the menu
// waits is in the gallery at VIEW; SAVE of its tile with a typed name writes an icon file whose download
// is byte for byte what ktpico makes of that picture, and is still there at the next visit. At every
// moment shot the canvas equals the replay tool's screen of the same script on a directory of the same
// files.
import * as t from './support.mjs';

const picture = t.pictureFile((x, y) => (x + 2 * y) % 16, '.ktp');
const files = {...t.sampleFiles(), 'DIAG.KTP': picture};
// The gallery puts the tiles 40 pixels apart, 16 a row, from (4, 4).
const replayOrder = (() => {
  const probe = t.replay('tegelzet', [['wait', 1]], files);
  return t.directoryOrder(probe.run);
})();
const index = replayOrder.filter(name => /\.KTP$/i.test(name)).indexOf('DIAG.KTP');
const tile = [4 + 40 * (index % 16) + 16, 4 + 40 * Math.floor(index / 16) + 16];

const s = await t.session();
await t.open(s, 'tegelzet');
const dropWhileWaiting = async () => {
  await t.drop(s, {'DIAG.KTP': picture});
  await t.awaitNote(s, /DIAG\.KTP: stored as DIAG\.KTP/);
  await s.page.evaluate(names => window.ktpTest.reorder(names), replayOrder);
};
const script = [
  ['wait', 1000],
  ['call', dropWhileWaiting],
  ['wait', 100],
  ['screen', 'menu'],
  ['move', 135, 135],
  ['click', 'left', 50],
  ['wait', 3000],
  ['screen', 'gallery'],
  ['click', 'right', 50],
  ['wait', 500],
  ['move', 200, 135],
  ['click', 'left', 50],
  ['wait', 1300],
  ['screen', 'pick'],
  ['move', ...tile],
  ['click', 'left', 50],
  ['wait', 300],
  ['screen', 'name'],
  ['type', 'diag'],
  ['wait', 1500],
  ['screen', 'typed'],
  ['key', 'enter'],
  ['wait', 9000],
  ['screen', 'done'],
  ['move', 200, 205],
  ['click', 'left', 50],
  ['wait', 8000],
];
const replay = t.replay('tegelzet', script, files);
const exited = await t.play(s, script, replay.shots);
t.check(exited === 0, `the page's program ended with ${exited}, expected exit code 0 after EXIT`);

const icon = await t.download(s, 'DIAG.ico');
t.check(icon.name === 'DIAG.ico', `the download is named ${icon.name}, expected DIAG.ico`);
t.check(
  icon.bytes.equals(t.ktpicoConvert('to-ico', 'DIAG.KTP', picture)),
  `the downloaded icon (${icon.bytes.length} bytes) differs from ktpico to-ico of the picture`,
);
// What SAVE wrote is kept for the next visit.
await t.open(s, 'tegelzet');
t.check(
  (await t.download(s, 'DIAG.ico')).bytes.equals(icon.bytes),
  'the icon SAVE wrote is gone after a reload',
);
await t.finish('tegelzet export');

// RASTRUM in the page with an icon of the user's own, added through the file panel's button: a click
// ends the prompt, START, LOAD of the icon's typed name draws it, SAVE writes an image file whose
// download holds the same picture as ktpico makes of the icon, and EXIT ends the program with exit code
// 0. At every moment shot the canvas equals the replay tool's screen of the same script on a directory
// of the same files, but for the title screen's line that names the current directory (C:\ on the page).
import fs from 'node:fs';
import path from 'node:path';
import * as t from './support.mjs';

const icon = t.pictureFile((x, y) => (x + 3 * y) % 16, '.ico');
const files = {...t.sampleFiles(), 'DIAG.ICO': icon};

const s = await t.session();
await t.open(s, 'rastrum');
const upload = path.join(t.work, 'DIAG.ICO');
fs.writeFileSync(upload, icon);
await s.page.setInputFiles('#add', upload);
await t.awaitNote(s, /DIAG\.ICO: stored as DIAG\.ICO/);

const script = [
  ['wait', 300],
  ['screen', 'prompt'],
  ['move', 320, 240],
  ['press', 'left'],
  ['wait', 500],
  ['release', 'left'],
  ['wait', 100],
  ['screen', 'title'],
  ['move', 525, 315],
  ['click', 'left', 50],
  ['wait', 1000],
  ['screen', 'menu'],
  ['move', 135, 135],
  ['click', 'left', 50],
  ['wait', 1500],
  ['screen', 'name_box'],
  ['type', 'diag'],
  ['key', 'enter'],
  ['wait', 1800],
  ['wait', 5000],
  ['screen', 'loaded'],
  ['move', 200, 135],
  ['click', 'left', 50],
  ['wait', 1500],
  ['screen', 'saved'],
  ['move', 200, 205],
  ['click', 'left', 50],
  ['wait', 8000],
];
const replay = t.replay('rastrum', script, files);
// The directory line of the title screen, in the text's cells and their shadow.
const directoryLine = [[0, 38, 639, 50]];
const masks = {
  prompt: directoryLine,
  title: directoryLine,
  menu: directoryLine,
  name_box: directoryLine,
  loaded: directoryLine,
  saved: directoryLine,
};
const exited = await t.play(s, script, replay.shots, masks);
t.check(exited === 0, `the page's program ended with ${exited}, expected exit code 0 after EXIT`);

const image = await t.download(s, 'DIAG.ktp');
const written = fs.readFileSync(path.join(replay.run, 'DIAG.ktp'));
t.check(
  image.bytes.equals(written),
  'the downloaded image file differs from the one RASTRUM writes under replay',
);
// The two trailing bytes are the program's own, not the picture's.
const batch = t.ktpicoConvert('to-ktp', 'DIAG.ICO', icon);
t.check(
  image.bytes.length === 518 && image.bytes.subarray(0, 516).equals(batch.subarray(0, 516)),
  'the downloaded image file does not hold the picture ktpico makes of the icon',
);
await t.finish('rastrum round trip');

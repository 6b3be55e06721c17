// Pictures of the outside world dropped onto the page, several at once: a PNG larger than 32 x 32 and
// an icon of two sizes, neither of them 32 x 32, each stored in the current directory as the image
// file that ktpico to-ktp --fit makes of it, with a word on each; any file in the panel downloads as a
// PNG preview at eight times its size, with the pixels ktpico to-png --scale 8 draws.
import fs from 'node:fs';
import path from 'node:path';
import * as t from './support.mjs';

const samples = t.sampleFiles();
const png = scale => t.ktpicoConvert('to-png', 'HART.KTP', samples['HART.KTP'], ['--scale', String(scale)]);
// An icon whose images are PNGs, 64 and 96 pixels a side.
function icon(images) {
  const header = Buffer.alloc(6 + 16 * images.length);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(images.length, 4);
  let offset = header.length;
  images.forEach(({side, bytes}, i) => {
    const e = 6 + 16 * i;
    header[e] = side;
    header[e + 1] = side;
    header.writeUInt16LE(1, e + 4);
    header.writeUInt16LE(32, e + 6);
    header.writeUInt32LE(bytes.length, e + 8);
    header.writeUInt32LE(offset, e + 12);
    offset += bytes.length;
  });
  return Buffer.concat([header, ...images.map(image => image.bytes)]);
}
const dropped = {
  'groot hart.png': png(4),
  'twee maten.ico': icon([
    {side: 64, bytes: t.ktpicoConvert('to-png', 'BOOM.KTP', samples['BOOM.KTP'], ['--scale', '2'])},
    {side: 96, bytes: t.ktpicoConvert('to-png', 'BOOM.KTP', samples['BOOM.KTP'], ['--scale', '3'])},
  ]),
};

const s = await t.session();
await t.open(s, 'tegelzet');
const before = await s.page.evaluate(() => window.ktpTest.listing());
await t.drop(s, dropped);
await t.awaitNote(s, /twee maten\.ico/);
const note = await t.noteText(s);
if (/only \.ktp and \.ico files are added/.test(note)) {
  console.log('the import module is the stand-in that takes only .ktp and .ico files: skipped');
  process.exit(t.Skip);
}
const added = (await s.page.evaluate(() => window.ktpTest.listing())).filter(name => !before.includes(name));
for (const [name, bytes] of Object.entries(dropped)) {
  const want = t.ktpicoConvert('to-ktp', name, bytes, ['--fit']);
  const found = [];
  for (const stored of added.filter(n => /\.KTP$/i.test(n)))
    if (
      Buffer.from(await s.page.evaluate(p => Array.from(window.ktpTest.read(p)), '/' + stored)).equals(want)
    )
      found.push(stored);
  t.check(
    found.length === 1,
    `${name}: no image file of the ${added.join(' ')} added is ktpico's to-ktp --fit of it`,
  );
}
t.check(
  /^groot hart\.png: made \S+\.KTP and \S+\.ICO from a PNG of 128 x 128\.\ntwee maten\.ico: made \S+\.KTP and \S+\.ICO from an icon/.test(
    note,
  ),
  'the note does not say in a line each what was made of the two: ' + note,
);

// The preview of a sample, downloaded.
const link = s.page.locator('#files a[aria-label="Download HART.KTP as a picture"]');
const [download] = await Promise.all([s.page.waitForEvent('download'), link.click()]);
const file = path.join(t.work, 'preview.png');
await download.saveAs(file);
t.check(download.suggestedFilename() === 'HART.png', `the preview is named ${download.suggestedFilename()}`);
// The same pixels, however each PNG is compressed.
const same = await s.page.evaluate(
  async ([a, b]) => {
    const pixels = async b64 => {
      const image = await createImageBitmap(new Blob([Uint8Array.from(atob(b64), c => c.charCodeAt(0))]));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return {
        width: image.width,
        data: Array.from(context.getImageData(0, 0, image.width, image.height).data),
      };
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    return (
      x.width === 256 &&
      x.width === y.width &&
      x.data.length === y.data.length &&
      x.data.every((v, i) => v === y.data[i])
    );
  },
  [fs.readFileSync(file).toString('base64'), png(8).toString('base64')],
);
t.check(
  same,
  "the preview of HART.KTP is not 256 pixels wide with the pixels of ktpico's to-png --scale 8 of it",
);
await t.finish('dropped');

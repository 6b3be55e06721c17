// The page's import entry under Node, without a browser: every dropped picture becomes exactly the files
// the batch converter of the native build makes (to-ktp --fit, then to-ico of that image file), files
// of our own layouts are kept byte for byte, the rest is refused with a reason; names DOS can hold; the
// preview is the converter's to-png picture.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {check, fail, finish, ktpico, samplesDir, work} from './support.mjs';

const pageDir = path.resolve(process.env.KTP_PAGE_DIR);
const {importPictures, previewPng} = await import(path.join(pageDir, 'import.mjs'));

// ---- pictures of the outside world, made here ----

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return ~c >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  Buffer.from(data).copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// A PNG of width x height: sample(x, y, c) gives each sample at the depth; rows unfiltered or with
// the Sub filter.
function png({width, height, colourType, depth, sample, extra = [], filter = 0}) {
  const channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colourType];
  const rowBytes = Math.ceil((width * channels * depth) / 8);
  const bpp = Math.max(1, (channels * depth) / 8);
  const raw = Buffer.alloc((rowBytes + 1) * height);
  for (let y = 0; y < height; y++) {
    const row = Buffer.alloc(rowBytes);
    for (let x = 0; x < width; x++)
      for (let c = 0; c < channels; c++) {
        const v = sample(x, y, c);
        const i = x * channels + c;
        if (depth === 16) row.writeUInt16BE(v, 2 * i);
        else if (depth === 8) row[i] = v;
        else row[(i * depth) >> 3] |= v << (8 - depth - ((i * depth) & 7));
      }
    raw[y * (rowBytes + 1)] = filter;
    for (let i = 0; i < rowBytes; i++)
      raw[y * (rowBytes + 1) + 1 + i] =
        filter === 1 ? (row[i] - (i >= bpp ? row[i - bpp] : 0)) & 255 : row[i];
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = depth;
  header[9] = colourType;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    ...extra,
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', []),
  ]);
}

// An icon (type 1) or cursor (type 2) directory around entries of {width, height, data}.
function iconFile(type, entries) {
  const head = Buffer.alloc(6 + 16 * entries.length);
  head.writeUInt16LE(type, 2);
  head.writeUInt16LE(entries.length, 4);
  let offset = head.length;
  entries.forEach((e, i) => {
    head[6 + 16 * i] = e.width & 255;
    head[7 + 16 * i] = e.height & 255;
    head.writeUInt32LE(e.data.length, 6 + 16 * i + 8);
    head.writeUInt32LE(offset, 6 + 16 * i + 12);
    offset += e.data.length;
  });
  return Buffer.concat([head, ...entries.map(e => e.data)]);
}

// A 32-bit bitmap entry with its AND mask; pixel(x, y) gives [r, g, b, a] for row 0 the top.
function bitmapEntry(width, height, pixel) {
  const maskRow = Math.ceil(width / 32) * 4;
  const data = Buffer.alloc(40 + width * height * 4 + maskRow * height);
  data.writeUInt32LE(40, 0);
  data.writeInt32LE(width, 4);
  data.writeInt32LE(height * 2, 8);
  data.writeUInt16LE(1, 12);
  data.writeUInt16LE(32, 14);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const [r, g, b, a] = pixel(x, y);
      const at = 40 + ((height - 1 - y) * width + x) * 4;
      data[at] = b;
      data[at + 1] = g;
      data[at + 2] = r;
      data[at + 3] = a;
    }
  return {width, height, data};
}

const wave = (x, y, c, max) =>
  Math.floor(((Math.sin(x * 0.37 + c * 2.1) + Math.cos(y * 0.29 - c)) / 4 + 0.5) * max);
const palette = chunk('PLTE', [0, 0, 0, 200, 30, 30, 30, 200, 30, 250, 250, 90]);

const pictures = {
  'photo.png': png({
    width: 48,
    height: 40,
    colourType: 2,
    depth: 8,
    sample: (x, y, c) => wave(x, y, c, 255),
    extra: [chunk('gAMA', [0, 0, 0x3d, 0x09])],
    filter: 1,
  }),
  'Deep Grey.png': png({
    width: 32,
    height: 32,
    colourType: 4,
    depth: 16,
    sample: (x, y, c) => (c === 0 ? wave(x, y, 0, 65535) : (x * 2111 + y * 977) % 65536),
  }),
  'keyed picture.png': png({
    width: 32,
    height: 32,
    colourType: 3,
    depth: 2,
    sample: (x, y) => (x ^ y) & 3,
    extra: [palette, chunk('tRNS', [255, 0, 128])],
  }),
  'grey key.png': png({
    width: 17,
    height: 9,
    colourType: 0,
    depth: 4,
    sample: (x, y) => (x + y) & 15,
    extra: [chunk('tRNS', [0, 5])],
  }),
  'app.ico': iconFile(1, [
    bitmapEntry(48, 48, (x, y) => [wave(x, y, 0, 255), wave(x, y, 1, 255), 60, x < 4 ? 0 : 255]),
  ]),
  'arrow.cur': iconFile(2, [bitmapEntry(32, 32, (x, y) => (x <= y ? [255, 255, 255, 255] : [0, 0, 0, 0]))]),
  'favicon.ico': iconFile(1, [
    {
      width: 64,
      height: 64,
      data: png({
        width: 64,
        height: 64,
        colourType: 6,
        depth: 8,
        sample: (x, y, c) => (c === 3 ? (x + y) * 2 : wave(x, y, c, 255)),
      }),
    },
  ]),
};

// ---- what the converter makes of them ----

const native = path.join(work, 'native');
fs.mkdirSync(native);
function converted(name, bytes) {
  const dir = fs.mkdtempSync(path.join(native, 'n'));
  const input = path.join(dir, 'in' + path.extname(name));
  fs.writeFileSync(input, bytes);
  execFileSync(ktpico, ['to-ktp', '--fit', input]);
  const image = path.join(dir, 'in.ktp');
  execFileSync(ktpico, ['to-ico', image]);
  return {image: fs.readFileSync(image), icon: fs.readFileSync(path.join(dir, 'in.ico'))};
}

const same = (a, b) => a && b && Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0;

{
  const files = Object.entries(pictures).map(([name, bytes]) => ({name, bytes: new Uint8Array(bytes)}));
  const result = await importPictures(files, []);
  check(result.notes.length === files.length, `one note a file: ${JSON.stringify(result.notes)}`);
  check(result.stored.length === 2 * files.length, `an image file and an icon each: ${result.stored.length}`);
  files.forEach((file, i) => {
    const made = converted(file.name, file.bytes);
    const [image, icon] = [result.stored[2 * i], result.stored[2 * i + 1]];
    if (!image || !icon) return fail(`${file.name}: nothing made`);
    check(same(image.bytes, made.image), `${file.name}: ${image.name} is the converter's image file`);
    check(same(icon.bytes, made.icon), `${file.name}: ${icon.name} is the converter's icon`);
    check(
      result.notes[i].startsWith(`${file.name}: made ${image.name} and ${icon.name} from `),
      result.notes[i],
    );
  });
  const names = result.stored.map(s => s.name);
  check(
    JSON.stringify(names) ===
      JSON.stringify([
        'PHOTO.KTP',
        'PHOTO.ICO',
        'DEEPGREY.KTP',
        'DEEPGREY.ICO',
        'KEYEDPIC.KTP',
        'KEYEDPIC.ICO',
        'GREYKEY.KTP',
        'GREYKEY.ICO',
        'APP.KTP',
        'APP.ICO',
        'ARROW.KTP',
        'ARROW.ICO',
        'FAVICON.KTP',
        'FAVICON.ICO',
      ]),
    `names DOS can hold: ${names}`,
  );
  check(/from a PNG of 48 x 40$/.test(result.notes[0]), result.notes[0]);
  check(/from a cursor$/.test(result.notes[5]), result.notes[5]);
}

// Files of our own layouts are kept as they are; names clear of the directory's and of one another.
{
  const image = fs.readFileSync(path.join(samplesDir, 'APPEL.KTP'));
  const icon = fs.readFileSync(path.join(samplesDir, 'APPEL.ICO'));
  const result = await importPictures(
    [
      {name: 'appel.ktp', bytes: new Uint8Array(image)},
      {name: 'appel.ico', bytes: new Uint8Array(icon)},
      {name: 'APPEL.KTP', bytes: new Uint8Array(image)},
      {name: 'photo.png', bytes: new Uint8Array(pictures['photo.png'])},
    ],
    ['Appel.ktp', 'PHOTO.ICO'],
  );
  const names = result.stored.map(s => s.name);
  // Every member of a clash is numbered, the directory's too (which keeps its own name): APPEL.KTP three
  // times gives ~1 (the directory's), ~2 and ~3; PHOTO.ICO twice, ~1 and ~2.
  check(
    JSON.stringify(names) ===
      JSON.stringify(['APPEL~2.KTP', 'APPEL.ICO', 'APPEL~3.KTP', 'PHOTO.KTP', 'PHOTO~2.ICO']),
    `names: ${names}`,
  );
  check(
    same(result.stored[0].bytes, image) &&
      same(result.stored[1].bytes, icon) &&
      same(result.stored[2].bytes, image),
    'our own files are kept byte for byte',
  );
  check(result.notes[0] === 'appel.ktp: stored as APPEL~2.KTP, an image file', result.notes[0]);
}

// Every storage of a picture, 16-bit ones among them, read by the page's reader gives the converter's
// files; broken deflate data is refused on the page with the reason the desktop gives.
{
  const storages = [
    {colourType: 0, depth: 1},
    {colourType: 0, depth: 2},
    {colourType: 0, depth: 16},
    {colourType: 2, depth: 16, filter: 1},
    {colourType: 4, depth: 8},
    {colourType: 6, depth: 8, filter: 1},
    {colourType: 6, depth: 16},
    {colourType: 3, depth: 1},
    {colourType: 3, depth: 8},
  ];
  for (const s of storages) {
    const name = `storage ${s.colourType} at ${s.depth}.png`;
    const max = 2 ** s.depth - 1;
    const bytes = png({
      width: 40,
      height: 36,
      ...s,
      extra: s.colourType === 3 ? [palette] : [],
      sample: (x, y, c) => (s.colourType === 3 ? (x + y) % Math.min(4, max + 1) : wave(x, y, c, max)),
    });
    const result = await importPictures([{name, bytes: new Uint8Array(bytes)}], []);
    const made = converted(name, bytes);
    check(
      result.stored.length === 2 &&
        same(result.stored[0].bytes, made.image) &&
        same(result.stored[1].bytes, made.icon),
      `${name}: the converter's files (${result.notes})`,
    );
  }
  // A stored block whose length check is wrong: LEN 2, NLEN not its complement.
  const stream = Buffer.from([0x78, 0x01, 0x01, 0x02, 0x00, 0xfc, 0xff, 0x00, 0x07, 0x00, 0x09, 0x00, 0x08]);
  const header = Buffer.from([0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0]);
  const broken = Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', stream),
    chunk('IEND', []),
  ]);
  const reason = "the PNG data is damaged (a stored block's length check is wrong)";
  const result = await importPictures([{name: 'broken.png', bytes: new Uint8Array(broken)}], []);
  check(
    result.stored.length === 0 && result.notes[0] === `broken.png: refused: ${reason}`,
    `${result.notes}`,
  );
  const input = path.join(native, 'broken.png');
  fs.writeFileSync(input, broken);
  let desktop = '';
  try {
    execFileSync(ktpico, ['to-ktp', input], {stdio: 'pipe'});
  } catch (e) {
    desktop = e.stderr.toString();
  }
  check(desktop.includes(reason), `the desktop's reason: ${desktop}`);
}

// A damaged ancillary chunk is passed over: the picture reads as if the chunk were not there.
{
  const damaged = Buffer.from(pictures['photo.png']);
  damaged[42] ^= 1; // in the gAMA chunk's data: its CRC no longer holds
  const whole = await importPictures([{name: 'photo.png', bytes: new Uint8Array(pictures['photo.png'])}], []);
  const result = await importPictures([{name: 'photo.png', bytes: new Uint8Array(damaged)}], []);
  check(
    result.stored.length === 2 && same(result.stored[0].bytes, whole.stored[0].bytes),
    `a damaged gAMA chunk passed over: ${result.notes}`,
  );
}

// The rest is refused, and nothing of it stored.
{
  const damaged = Buffer.from(pictures['photo.png']);
  damaged[60] ^= 1; // in the image data: the IDAT chunk's CRC no longer holds
  const cut = pictures['keyed picture.png'].subarray(0, pictures['keyed picture.png'].length - 30);
  const tooLarge = new Uint8Array((32 << 20) + 1);
  const long = new Uint8Array(600);
  long.set(fs.readFileSync(path.join(samplesDir, 'APPEL.KTP')));
  tooLarge.set(pictures['photo.png']);
  const result = await importPictures(
    [
      {name: 'notes.txt', bytes: new TextEncoder().encode('hello')},
      {name: 'damaged.png', bytes: new Uint8Array(damaged)},
      {name: 'cut.png', bytes: new Uint8Array(cut)},
      {name: 'huge.png', bytes: tooLarge},
      {name: 'big.ktp', bytes: new Uint8Array(600)},
      {name: 'long.ktp', bytes: long},
    ],
    [],
  );
  check(result.stored.length === 0, `nothing stored: ${result.stored.map(s => s.name)}`);
  const expected = [
    /^notes\.txt: refused: this is text, not a picture; only PNGs, icons, cursors and image files \(\.ktp\) are read$/,
    /^damaged\.png: refused: the PNG data is damaged \(a CRC error in the IDAT chunk\)$/,
    /^cut\.png: refused: the PNG data is cut short/,
    /^huge\.png: refused: has 33,554,433 bytes: more than a picture/,
    /^big\.ktp: refused: not an icon, cursor or PNG; as an image file, not 32 x 32/,
    /^long\.ktp: refused: an image file of 600 bytes, not 518$/,
  ];
  expected.forEach((pattern, i) =>
    check(pattern.test(result.notes[i] || ''), `refusal ${i}: ${result.notes[i]}`),
  );
}

// The preview is the converter's to-png picture: same header, palette and pixel rows (the two may
// compress them differently).
function pngParts(bytes) {
  const b = Buffer.from(bytes);
  const parts = {idat: []};
  for (let at = 8; at + 12 <= b.length;) {
    const length = b.readUInt32BE(at);
    const type = b.toString('latin1', at + 4, at + 8);
    const data = b.subarray(at + 8, at + 8 + length);
    if (type === 'IDAT') parts.idat.push(data);
    else parts[type] = data;
    at += 12 + length;
  }
  return {header: parts.IHDR, palette: parts.PLTE, rows: zlib.inflateSync(Buffer.concat(parts.idat))};
}

for (const name of ['APPEL.KTP', 'APPEL.ICO']) {
  const bytes = fs.readFileSync(path.join(samplesDir, name));
  const preview = await previewPng(new Uint8Array(bytes), 8);
  if (!check(preview, `${name}: a preview`)) continue;
  const theirs = pngParts(execFileSync(ktpico, ['to-png', '--scale', '8', '-'], {input: bytes}));
  const ours = pngParts(preview);
  check(same(ours.header, theirs.header), `${name}: the preview's header`);
  check(same(ours.palette, theirs.palette), `${name}: the preview's palette`);
  check(same(ours.rows, theirs.rows), `${name}: the preview's pixels`);
}
check((await previewPng(new Uint8Array(pictures['photo.png']), 8)) === null, 'no preview of a PNG');

await finish('import');

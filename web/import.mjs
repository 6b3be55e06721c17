// The page's import of dropped files, through the import module (import.js and import.wasm): pictures
// of our own layouts kept as they are, other PNGs, icons and cursors made into an image file and an icon
// as the batch converter makes them, the rest refused; every result under a name DOS can hold.
import createImport from './import.js';

const Outcome = {refused: 0, storedImage: 1, storedIcon: 2, converted: 3};
let instance = null;

// The module is built for the browser, which fetches import.wasm beside import.js; under Node (the
// tests) the bytes are handed to it.
async function moduleOptions() {
  if (typeof process === 'object' && process.versions && process.versions.node) {
    const fs = await import('node:fs');
    return {wasmBinary: fs.readFileSync(new URL('./import.wasm', import.meta.url))};
  }
  return {};
}

function module() {
  if (!instance) instance = moduleOptions().then(createImport);
  return instance;
}

function copyIn(m, bytes) {
  const at = m._malloc(Math.max(1, bytes.length));
  m.HEAPU8.set(bytes, at);
  return at;
}

function copyOut(m, at, size) {
  return m.HEAPU8.slice(at, at + size);
}

function string(m, text) {
  const size = m.lengthBytesUTF8(text) + 1;
  const at = m._malloc(size);
  m.stringToUTF8(text, at, size);
  return at;
}

// Names DOS can hold for wanted, clear of taken and of one another.
function dosNames(m, taken, wanted) {
  const a = string(m, taken.join('\n'));
  const b = string(m, wanted.join('\n'));
  const answer = m.UTF8ToString(m._ktp_import_names(a, b));
  m._free(a);
  m._free(b);
  return answer.split('\n').slice(0, wanted.length);
}

function stemOf(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

// Converts dropped files. files: [{name, bytes: Uint8Array}], taken: names in the current directory.
// Returns {stored: [{name, bytes}], notes: [string], results: [{from, note, files}]}: each file either
// kept as it is (an image file or an icon of our own layout), or made into NAME.KTP and NAME.ICO (any
// other PNG, icon or cursor), or refused; one note each says which, and from what; results has one
// entry a file, with the files made of it.
export async function importPictures(files, taken) {
  const m = await module();
  // What each file becomes, then the names of all of them at once, so that clashes are numbered as
  // the batch converter numbers them.
  const made = [];
  const wanted = [];
  for (const file of files) {
    const at = copyIn(m, file.bytes);
    const outcome = m._ktp_import_read(at, file.bytes.length);
    m._free(at);
    const one = {file, outcome, what: m.UTF8ToString(m._ktp_import_note()), outputs: []};
    const stem = stemOf(file.name);
    if (outcome === Outcome.converted) {
      one.outputs.push(
        copyOut(m, m._ktp_import_image(), m._ktp_import_image_size()),
        copyOut(m, m._ktp_import_icon(), m._ktp_import_icon_size()),
      );
      wanted.push(stem + '.KTP', stem + '.ICO');
    } else if (outcome !== Outcome.refused) {
      one.outputs.push(file.bytes.slice());
      wanted.push(stem + (outcome === Outcome.storedImage ? '.KTP' : '.ICO'));
    }
    made.push(one);
  }
  const names = dosNames(m, taken, wanted);
  const stored = [];
  const results = [];
  for (const one of made) {
    const mine = [];
    for (const bytes of one.outputs) {
      mine.push({name: names[stored.length], bytes});
      stored.push(mine[mine.length - 1]);
    }
    const from = one.file.name;
    let note;
    if (one.outcome === Outcome.refused) note = `${from}: refused: ${one.what}`;
    else if (one.outcome === Outcome.converted)
      note = `${from}: made ${mine[0].name} and ${mine[1].name} from ${one.what}`;
    else note = `${from}: stored as ${mine[0].name}, ${one.what}`;
    results.push({from, note, files: mine});
  }
  return {stored, notes: results.map(r => r.note), results};
}

// A PNG preview of an image file or icon, each pixel scale x scale (8 for the panel's download); null
// for bytes that are neither.
export async function previewPng(bytes, scale) {
  const m = await module();
  const at = copyIn(m, bytes);
  const size = m._ktp_preview(at, bytes.length, scale);
  m._free(at);
  return size === 0 ? null : copyOut(m, m._ktp_preview_bytes(), size);
}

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
// Returns {stored: [{name, bytes}], notes: [string]}: each file either kept as it is (an image file or
// an icon of our own layout), or made into NAME.KTP and NAME.ICO (any other PNG, icon or cursor), or
// refused; one note each says which, and from what.
export async function importPictures(files, taken) {
  const m = await module();
  const stored = [];
  const notes = [];
  const inUse = taken.slice();
  for (const file of files) {
    const at = copyIn(m, file.bytes);
    const outcome = m._ktp_import_read(at, file.bytes.length);
    m._free(at);
    const what = m.UTF8ToString(m._ktp_import_note());
    if (outcome === Outcome.refused) {
      notes.push(`${file.name}: refused: ${what}`);
      continue;
    }
    if (outcome === Outcome.converted) {
      const image = copyOut(m, m._ktp_import_image(), m._ktp_import_image_size());
      const icon = copyOut(m, m._ktp_import_icon(), m._ktp_import_icon_size());
      const stem = stemOf(file.name);
      const [imageName, iconName] = dosNames(m, inUse, [stem + '.KTP', stem + '.ICO']);
      stored.push({name: imageName, bytes: image}, {name: iconName, bytes: icon});
      inUse.push(imageName, iconName);
      notes.push(`${file.name}: made ${imageName} and ${iconName} from ${what}`);
      continue;
    }
    const extension = outcome === Outcome.storedImage ? '.KTP' : '.ICO';
    const [name] = dosNames(m, inUse, [stemOf(file.name) + extension]);
    stored.push({name, bytes: file.bytes.slice()});
    inUse.push(name);
    notes.push(`${file.name}: stored as ${name}, ${what}`);
  }
  return {stored, notes};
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

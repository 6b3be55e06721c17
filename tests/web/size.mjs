// What a visitor downloads: every file of the page folder, each compressed as a server would with
// gzip -9, together under 1 MB.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const Limit = 1000 * 1000;
const dir = process.env.KTP_PAGE_DIR;
let total = 0;
let counted = 0;
for (const name of fs.readdirSync(dir, {recursive: true})) {
  const file = path.join(dir, name);
  if (!fs.statSync(file).isFile()) continue;
  total += zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
  counted++;
}
// A folder without the module is no page: its size says nothing.
if (!fs.existsSync(path.join(dir, 'ktp.wasm'))) {
  console.log(`FAIL: no ktp.wasm among the ${counted} files of ${dir}`);
  process.exit(1);
}
console.log(`the page: ${total} bytes with gzip -9`);
if (total >= Limit) {
  console.log(`FAIL: the page is ${total} bytes with gzip -9, not under ${Limit}`);
  process.exit(1);
}
console.log('size: all checks passed');

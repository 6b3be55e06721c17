// The page chooses the same screen colour as the native build for every one of the 16,777,216 colours:
// the hash of the whole cube of choices, computed by each build's own code, must agree.
import {execFileSync} from 'node:child_process';
import path from 'node:path';

const native = path.join(process.env.KTP_NATIVE_BUILD, 'devtools', 'colour_cube', 'colour_cube');
const page = path.join(process.env.KTP_WEB_BUILD, 'devtools', 'colour_cube', 'colour_cube.js');
const nativeHash = execFileSync(native, {encoding: 'utf8'}).trim();
const pageHash = execFileSync(process.execPath, [page], {encoding: 'utf8'}).trim();
if (!/^[0-9a-f]{16}$/.test(nativeHash) || pageHash !== nativeHash) {
  console.log(`FAIL: the page's colour cube hashes to ${pageHash}, the native build's to ${nativeHash}`);
  process.exit(1);
}
console.log(`the page and the native build choose alike: ${pageHash}`);

// What the browser tests share: the page served on 127.0.0.1, headless Chromium through Playwright, a
// scripted user in the replay tool's script format played into the page at the same emulated times as
// the replay tool plays it, and the canvas compared with the replay tool's `screen` shots.
// Environment: KTP_PAGE_DIR (the built page), KTP_NATIVE_BUILD (a native build: replay, ktpico, samples).
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

export const Skip = 77;
const pageDir = process.env.KTP_PAGE_DIR && path.resolve(process.env.KTP_PAGE_DIR);
const nativeBuild = process.env.KTP_NATIVE_BUILD && path.resolve(process.env.KTP_NATIVE_BUILD);
export const replayTool = nativeBuild && path.join(nativeBuild, 'tools', 'replay');
export const ktpico = nativeBuild && path.join(nativeBuild, 'ktpico', 'ktpico');
export const samplesDir = nativeBuild && path.join(nativeBuild, 'samples');

let failures = 0;
export function fail(message) {
  console.log('FAIL: ' + message);
  failures++;
}
export function check(condition, message) {
  if (!condition) fail(message);
  return condition;
}
export function abort(message) {
  console.log('FAIL: ' + message);
  process.exit(1);
}

// ---- the scratch directory ----

export const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ktp-web-'));
const cleanups = [() => fs.rmSync(work, {recursive: true, force: true})];
async function cleanUp() {
  while (cleanups.length) {
    try {
      await cleanups.pop()();
    } catch (e) {
      // One cleanup that fails keeps none of the others from running.
    }
  }
}

export async function finish(name) {
  await cleanUp();
  if (failures > 0) {
    console.log(failures + ' check(s) failed');
    process.exit(1);
  }
  console.log(name + ': all checks passed');
  process.exit(0);
}

// ---- the page on 127.0.0.1 ----

const Types = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(dir, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, {'Content-Type': Types[path.extname(file)] || 'application/octet-stream'});
    res.end(fs.readFileSync(file));
  });
  return new Promise(resolve => {
    server.listen(0, '127.0.0.1', () => resolve({server, url: `http://127.0.0.1:${server.address().port}/`}));
  });
}

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  return null;
}

export const ChromiumArgs = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// The page served (from dir, the built page when not given) and a fresh browser profile. Skips (exit 77)
// only when Chromium cannot start.
// scrollBars: scroll bars that take room, as on a desktop (headless Chromium's own take none).
export async function session(dir = pageDir, {scrollBars = false} = {}) {
  for (const [what, p] of [
    ['the page', pageDir && path.join(pageDir, 'ktp.wasm')],
    ['replay', replayTool],
    ['ktpico', ktpico],
  ])
    if (!p || !fs.existsSync(p)) abort(`${what} is not built (${p})`);
  const executablePath = chromiumPath();
  if (!executablePath) {
    console.log('chromium is not installed: skipped');
    process.exit(Skip);
  }
  const require = createRequire(import.meta.url);
  let playwright;
  try {
    playwright = require('playwright-core');
  } catch (e) {
    abort('playwright-core is not installed (npm ci in the source tree): ' + e.message);
  }
  const {server, url} = await serve(path.resolve(dir));
  cleanups.push(() => new Promise(r => server.close(r)));
  // Playwright starts the browser with a fresh profile of its own (--user-data-dir in a new temporary
  // directory); the page's storage lasts as long as the context, across reloads.
  let browser;
  try {
    browser = await playwright.chromium.launch({
      executablePath,
      headless: true,
      args: ChromiumArgs,
      ignoreDefaultArgs: scrollBars ? ['--hide-scrollbars'] : [],
    });
  } catch (e) {
    console.log(
      'chromium cannot start here: skipped\n' + String(e.message).split('\n').slice(0, 3).join('\n'),
    );
    await cleanUp();
    process.exit(Skip);
  }
  cleanups.push(() => browser.close());
  return freshContext({browser, url});
}

// Another visitor of the same page, with storage of its own; quotaBytes, when given, is the most its
// storage may hold.
export async function freshContext(s, quotaBytes, options = {}) {
  const context = await s.browser.newContext({
    acceptDownloads: true,
    viewport: {width: 1600, height: 1100},
    ...options,
  });
  const page = await context.newPage();
  page.on('pageerror', e => fail('page error: ' + e.message + '\n' + e.stack));
  if (process.env.KTP_WEB_DEBUG) page.on('console', m => console.log('page: ' + m.text()));
  if (quotaBytes !== undefined) {
    // Chromium takes the quota only before the origin's storage is first opened.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', {origin: new URL(s.url).origin, quotaSize: quotaBytes});
  }
  return {browser: s.browser, context, page, url: s.url};
}

export async function storageUsage(s) {
  return s.page.evaluate(async () => (await navigator.storage.estimate()).usage);
}

// The tests' hooks, put into every page of a context before the page's own scripts.
const hooksScript = path.join(path.dirname(fileURLToPath(import.meta.url)), 'hooks.js');
export async function hook(s) {
  if (s.hooked) return;
  await s.context.addInitScript({path: hooksScript});
  s.hooked = true;
}

// Opens the page with the program started and held at emulated time 0.
export async function open(s, program) {
  await hook(s);
  await s.page.goto(`${s.url}?program=${program}`);
  await s.page.waitForFunction(() => window.ktpTest !== undefined && window.ktpTest.held());
}

// ---- the scripted user ----

// A script is a list of [command, ...arguments] in the replay tool's terms; `screen NAME` names a shot.
// A `call` runs a step of the test at that emulated time on the page alone (a file dropped, say).
export function scriptText(script, shotsDir) {
  return (
    script
      .filter(([command]) => command !== 'call')
      .map(([command, ...rest]) =>
        command === 'screen'
          ? `screen ${path.join(shotsDir, rest[0] + '.png')}`
          : [command, ...rest].join(' '),
      )
      .join('\n') + '\n'
  );
}

// Runs the replay tool in a directory holding files (name -> bytes); returns its exit status, its
// standard output and the directory of its shots.
export function replay(program, script, files) {
  const dir = fs.mkdtempSync(path.join(work, 'replay-'));
  const run = path.join(dir, 'run'),
    shots = path.join(dir, 'shots');
  fs.mkdirSync(run);
  fs.mkdirSync(shots);
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(run, name), bytes);
  fs.writeFileSync(path.join(dir, 'script'), scriptText(script, shots));
  const r = spawnSync(replayTool, [program, path.join(dir, 'script')], {cwd: run, encoding: 'utf8'});
  if (r.status === 125) abort('replay refused the script: ' + r.stderr);
  return {status: r.status, stdout: r.stdout, shots, run};
}

const KeyNames = {
  enter: 'Enter',
  backspace: 'Backspace',
  escape: 'Escape',
  tab: 'Tab',
  space: 'Space',
  up: 'ArrowUp',
  down: 'ArrowDown',
  left: 'ArrowLeft',
  right: 'ArrowRight',
  home: 'Home',
  end: 'End',
  'ctrl-c': 'Control+c',
  'ctrl-break': 'Control+Pause',
};
const Buttons = {left: 'left', middle: 'middle', right: 'right'};

// Plays the script into the page: every input at the emulated time the replay tool gives it, and at
// every `screen` the canvas compared with the replay tool's shot. masks: shot name -> rectangles
// [x1, y1, x2, y2] left out of the comparison. Returns the program's exit code if it ended.
// The page's point over the middle of screen pixel (x, y).
export async function pointOf(s, x, y) {
  const box = await s.page.locator('#canvas').boundingBox();
  return [box.x + ((Number(x) + 0.5) * box.width) / 640, box.y + ((Number(y) + 0.5) * box.height) / 480];
}

export async function play(s, script, shots, masks = {}) {
  const page = s.page;
  const box = await page.locator('#canvas').boundingBox();
  const at = (x, y) => [
    box.x + ((Number(x) + 0.5) * box.width) / 640,
    box.y + ((Number(y) + 0.5) * box.height) / 480,
  ];
  let t = 0;
  let exited = null;
  const runTo = async ms => {
    if (exited !== null) return;
    const r = await page.evaluate(ms => window.ktpTest.runTo(ms), ms);
    if (process.env.KTP_WEB_DEBUG) console.log('runTo', ms, JSON.stringify(r));
    if (r.exited !== undefined) exited = r.exited;
  };
  for (const [command, ...rest] of script) {
    if (command === 'wait') {
      t += Number(rest[0]);
      continue;
    }
    await runTo(t);
    if (exited !== null) break;
    switch (command) {
      case 'move':
        await page.mouse.move(...at(rest[0], rest[1]));
        break;
      case 'press':
        await page.mouse.down({button: Buttons[rest[0]]});
        break;
      case 'release':
        await page.mouse.up({button: Buttons[rest[0]]});
        break;
      case 'click':
        await page.mouse.down({button: Buttons[rest[0]]});
        t += rest.length > 1 ? Number(rest[1]) : 100;
        await runTo(t);
        await page.mouse.up({button: Buttons[rest[0]]});
        break;
      case 'type':
        // One key a character, as a keyboard whose layout has it types it (Playwright's own typing sends
        // characters beyond its US layout as text without keys).
        s.cdp = s.cdp || (await s.context.newCDPSession(page));
        for (const key of rest.join(' ')) {
          await s.cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key, text: key, unmodifiedText: key});
          await s.cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key});
        }
        break;
      case 'key':
        await page.keyboard.press(KeyNames[rest[0]] || rest[0].toUpperCase());
        break;
      case 'call':
        await rest[0]();
        break;
      case 'screen':
        compareScreen(
          await page.evaluate(() => window.ktpTest.pixels()),
          path.join(shots, rest[0] + '.png'),
          rest[0],
          masks[rest[0]] || [],
        );
        break;
      default:
        abort('the browser tests do not play ' + command);
    }
  }
  await runTo(t);
  return exited;
}

// ---- shots ----

// An indexed PNG of the replay tool: its palette and one colour index a pixel.
export function readIndexedPng(file) {
  const data = fs.readFileSync(file);
  let offset = 8,
    width = 0,
    height = 0,
    depth = 0;
  const palette = [];
  const idat = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString('latin1', offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      if (body[9] !== 3 || body[12] !== 0) abort(file + ' is not a plain indexed PNG');
    } else if (type === 'PLTE') {
      for (let i = 0; i < body.length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = Math.ceil((width * depth) / 8);
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    const bpp = Math.max(1, depth / 8);
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? out[i - bpp] : 0,
        b = prev[i],
        c = i >= bpp ? prev[i - bpp] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c,
          pa = Math.abs(p - a),
          pb = Math.abs(p - b),
          pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 255;
    }
  }
  const indices = new Uint8Array(width * height);
  const perByte = 8 / depth,
    mask = (1 << depth) - 1;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const byte = rows[y * stride + Math.floor(x / perByte)];
      indices[y * width + x] = (byte >> ((perByte - 1 - (x % perByte)) * depth)) & mask;
    }
  return {width, height, palette, indices};
}

export function compareScreen(base64, pngFile, name, masks) {
  if (!check(fs.existsSync(pngFile), `replay wrote no shot ${name}`)) return;
  const shot = readIndexedPng(pngFile);
  const rgba = Buffer.from(base64, 'base64');
  if (
    !check(
      rgba.length === shot.width * shot.height * 4,
      `${name}: the canvas is not ${shot.width} x ${shot.height}`,
    )
  )
    return;
  const masked = (x, y) => masks.some(([x1, y1, x2, y2]) => x >= x1 && x <= x2 && y >= y1 && y <= y2);
  const wrong = [];
  for (let y = 0; y < shot.height; y++)
    for (let x = 0; x < shot.width; x++) {
      if (masked(x, y)) continue;
      const i = y * shot.width + x;
      const want = shot.palette[shot.indices[i]];
      if (rgba[i * 4] !== want[0] || rgba[i * 4 + 1] !== want[1] || rgba[i * 4 + 2] !== want[2])
        wrong.push([x, y]);
    }
  if (wrong.length) {
    const hex = i =>
      Array.from(rgba.subarray(i * 4, i * 4 + 3), v => v.toString(16).padStart(2, '0')).join('');
    const [x, y] = wrong[0];
    fail(
      `${name}: ${wrong.length} canvas pixels differ from the replay tool's screen shot; the first at ` +
        `${x},${y} is ${hex(y * shot.width + x)}, expected ` +
        shot.palette[shot.indices[y * shot.width + x]].map(v => v.toString(16).padStart(2, '0')).join(''),
    );
  }
}

// ---- RASTRUM's steps ----

// A click on RASTRUM's prompt, which ends it.
export const rastrumPastPrompt = [
  ['wait', 300],
  ['move', 320, 240],
  ['press', 'left'],
  ['wait', 500],
  ['release', 'left'],
  ['wait', 100],
];

// From RASTRUM's prompt through START and LOAD of a typed name to the icon drawn; SAVE is the menu's
// button beside LOAD.
export function rastrumLoad(name) {
  return [
    ...rastrumPastPrompt,
    ['move', 525, 315],
    ['click', 'left', 50],
    ['wait', 1000],
    ['move', 135, 135],
    ['click', 'left', 50],
    ['wait', 1500],
    ['type', name],
    ['key', 'enter'],
    ['wait', 6800],
  ];
}

// ---- files ----

// The samples of the native build; a test comparing with them compares with something.
export function sampleFiles() {
  const files = {};
  for (const name of fs.readdirSync(samplesDir))
    if (/\.(KTP|ICO)$/.test(name)) files[name] = fs.readFileSync(path.join(samplesDir, name));
  if (Object.keys(files).length === 0) abort(`no samples in ${samplesDir}`);
  return files;
}

// ktpico on a scratch copy of one file, with options; returns the one file it wrote.
export function ktpicoConvert(command, name, bytes, options = []) {
  const dir = fs.mkdtempSync(path.join(work, 'ktpico-'));
  fs.mkdirSync(path.join(dir, 'out'));
  fs.writeFileSync(path.join(dir, name), bytes);
  execFileSync(ktpico, [command, ...options, path.join(dir, name), '-o', path.join(dir, 'out')], {
    stdio: 'pipe',
  });
  const written = fs.readdirSync(path.join(dir, 'out'));
  if (written.length !== 1) abort(`ktpico ${command} wrote ${written.join(' ') || 'nothing'}`);
  return fs.readFileSync(path.join(dir, 'out', written[0]));
}

// A picture of 32 x 32 colour indices as an image file (.ktp) or an icon file (.ico), made by ktpico.
export function pictureFile(pixel, extension) {
  const dir = fs.mkdtempSync(path.join(work, 'grid-'));
  const rows = [];
  for (let y = 0; y < 32; y++) {
    let row = '';
    for (let x = 0; x < 32; x++) row += pixel(x, y).toString(16);
    rows.push(row);
  }
  fs.writeFileSync(path.join(dir, 'grid.txt'), rows.join('\n') + '\n');
  execFileSync(ktpico, ['from-text', path.join(dir, 'grid.txt'), '-o', path.join(dir, 'out' + extension)], {
    stdio: 'pipe',
  });
  return fs.readFileSync(path.join(dir, 'out' + extension));
}

// The page's note as the user reads it: one line a line.
export async function noteText(s) {
  return s.page.evaluate(() => document.getElementById('note').innerText);
}

// Waits until the page's note says what was asked.
export async function awaitNote(s, pattern) {
  await s.page.waitForFunction(
    source => new RegExp(source).test(document.getElementById('note').innerText),
    pattern.source,
    {timeout: 30000},
  );
}

// The download link of a file in the panel, followed; returns the bytes.
export async function download(s, name) {
  const link = s.page.locator('#files a', {hasText: new RegExp(`^${name}$`, 'i')});
  await link.waitFor({timeout: 30000});
  const [dl] = await Promise.all([s.page.waitForEvent('download'), link.click()]);
  const file = path.join(work, 'download-' + dl.suggestedFilename());
  await dl.saveAs(file);
  return {name: dl.suggestedFilename(), bytes: fs.readFileSync(file)};
}

// Files dropped onto the page as a user drags them from the desktop.
export async function drop(s, files) {
  const list = Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')]);
  const transfer = await s.page.evaluateHandle(list => {
    const dt = new DataTransfer();
    for (const [name, b64] of list)
      dt.items.add(new File([Uint8Array.from(atob(b64), c => c.charCodeAt(0))], name));
    return dt;
  }, list);
  await s.page.dispatchEvent('#screen', 'drop', {dataTransfer: transfer});
}

// The directory's regular files in the order the file system returns them, as the programs see them.
// (Node sorts what it reads of a directory; `ls -U` keeps the order.)
export function directoryOrder(dir) {
  return execFileSync('ls', ['-U', '-1', dir], {encoding: 'utf8'})
    .split('\n')
    .filter(name => name && fs.statSync(path.join(dir, name)).isFile());
}

// What the page's store holds of drive C:, read straight from the browser's storage: path -> bytes
// (null for a directory).
export async function storedEntries(s) {
  const list = await s.page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('ktp-drive-c', 1);
        open.onsuccess = () => {
          const store = open.result.transaction('entries').objectStore('entries');
          const keys = store.getAllKeys();
          const values = store.getAll();
          values.onsuccess = () => {
            open.result.close();
            resolve(
              keys.result.map((key, i) => [
                key,
                values.result[i].dir ? null : Array.from(values.result[i].data),
              ]),
            );
          };
        };
        open.onerror = () => reject(open.error);
      }),
  );
  return Object.fromEntries(list.map(([key, bytes]) => [key, bytes && Buffer.from(bytes)]));
}

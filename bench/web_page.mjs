// The web page's figures: its size (each file and all, compressed with gzip and brotli; target under
// 1 MB), the time from the start of loading to the first frame, the processor use of a tab idle at
// TEGELZET's menu (target at most 2% of one core), and the EXIT dissolve's real duration on the page
// beside its emulated duration under the replay tool.
// Usage: KTP_PAGE_DIR=build/web/page KTP_NATIVE_BUILD=build/ci node bench/web_page.mjs
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as t from '../tests/web/support.mjs';

const pageDir = process.env.KTP_PAGE_DIR;
let raw = 0, gzip = 0, brotli = 0;
for (const name of fs.readdirSync(pageDir).sort()) {
  const bytes = fs.readFileSync(path.join(pageDir, name));
  const g = zlib.gzipSync(bytes, {level: 9}).length, b = zlib.brotliCompressSync(bytes).length;
  raw += bytes.length, gzip += g, brotli += b;
  console.log(`size ${name}: ${bytes.length} bytes, ${g} gzip, ${b} brotli`);
}
console.log(`size of the page: ${raw} bytes, ${gzip} with gzip, ${brotli} with brotli`);

const s = await t.session();
const page = s.page;

// Load to first frame, over a few fresh loads.
const loads = [];
for (let i = 0; i < 5; i++) {
  await page.goto(`${s.url}?program=tegelzet`);
  await page.waitForFunction(() => performance.getEntriesByName('ktp-first-frame').length > 0);
  loads.push(await page.evaluate(() => performance.getEntriesByName('ktp-first-frame')[0].startTime));
}
loads.sort((a, b) => a - b);
console.log(`load to first frame: median ${loads[2].toFixed(0)} ms ` +
            `(${loads.map(v => v.toFixed(0)).join(', ')})`);

// Idle at the menu: the browser's processes, all of them, from /proc.
const cpuSeconds = () => {
  let ticks = 0;
  for (const pid of fs.readdirSync('/proc').filter(p => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes('chromium') && !cmd.includes('chrome')) continue;
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch (e) {
    }
  }
  return ticks / 100;
};
const idleShare = async () => {
  await page.waitForTimeout(3000);
  const before = cpuSeconds(), start = Date.now();
  await new Promise(r => setTimeout(r, 10000));
  return [100 * (cpuSeconds() - before) / ((Date.now() - start) / 1000), (Date.now() - start) / 1000];
};
// The same browser with an empty page, for what Chromium costs by itself.
await page.goto(`${s.url}style.css`);
const [blank] = await idleShare();
await page.goto(`${s.url}?program=tegelzet`);
await page.mouse.move(700, 600);
const [menu, elapsed] = await idleShare();
console.log(`idle tab at the menu: ${menu.toFixed(2)}% of one core over ${elapsed.toFixed(1)} s, ` +
            `${(menu - blank).toFixed(2)}% above an empty page's ${blank.toFixed(2)}% ` +
            '(all of the browser\'s processes)');

// The EXIT dissolve: from the release of the click on EXIT to the end of the program.
const box = await page.locator('#canvas').boundingBox();
const at = (x, y) => [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
await page.evaluate(() => {
  window.benchRelease = 0;
  document.getElementById('canvas').addEventListener('pointerup', () => {
    window.benchRelease = performance.now();
  });
  new MutationObserver(() => { if (!window.benchEnded) window.benchEnded = performance.now(); })
      .observe(document.getElementById('ended'), {attributes: true});
});
await page.mouse.move(...at(200, 205));
await page.waitForTimeout(200);
await page.mouse.down();
await page.waitForTimeout(50);
await page.mouse.up();
await page.waitForFunction(() => window.benchEnded > 0, null, {timeout: 30000});
const real = await page.evaluate(() => window.benchEnded - window.benchRelease);
const replay = t.replay('tegelzet', [['wait', 1000], ['move', 200, 205], ['press', 'left'], ['wait', 50],
                                     ['release', 'left'], ['wait', 20000]], t.sampleFiles());
const exitMs = Number((replay.stdout.match(/^(\d+) exit 0$/m) || [])[1]);
console.log(`EXIT dissolve: ${real.toFixed(0)} ms on the page, ${exitMs - 1050} ms emulated under replay`);
await t.finish('web page benchmark');

// The page's layout from a phone to a wide screen (320, 390, 1280 and 2560 wide, and a phone on its
// side), before a program starts and while one runs: every element inside the viewport, no text cut
// off in a button or a link, no sideways scrolling; the file panel right beside the screen where there
// is room and below it where there is not; an upright phone shows the screen across its whole width,
// one on its side fits it to the height. No request of the page goes unanswered (the favicon included).
// With KTP_WEB_SHOTS set to a directory, the screenshots are kept there to look at.
import path from 'node:path';
import * as t from './support.mjs';

const s = await t.session();
const phone = {hasTouch: true, isMobile: true};
const sizes = [
  {width: 320, height: 640, ...phone},
  {width: 390, height: 844, ...phone},
  {width: 844, height: 390, ...phone},
  {width: 1280, height: 800},
  {width: 2560, height: 1440},
];

// What lies outside the viewport or is cut off, as text.
const faults = () => {
  const width = document.documentElement.clientWidth;
  const name = el =>
    el.tagName.toLowerCase() +
    (el.id ? '#' + el.id : '') +
    (el.textContent.trim() ? ' "' + el.textContent.trim().slice(0, 20) + '"' : '');
  const found = [];
  for (const el of document.querySelectorAll('body *')) {
    if (el.id === 'typing' || el.closest('[hidden]') || getComputedStyle(el).display === 'none') continue;
    const r = el.getBoundingClientRect();
    if (r.width === 0 && r.height === 0) continue;
    if (r.left < -0.5 || r.right > width + 0.5) found.push(`${name(el)} spans ${r.left}..${r.right}`);
    if (['BUTTON', 'A', 'DIV', 'LABEL'].includes(el.tagName) && el.scrollWidth > el.clientWidth + 1)
      found.push(`${name(el)} cuts off its content (${el.scrollWidth} in ${el.clientWidth})`);
  }
  if (document.documentElement.scrollWidth > width) found.push('the page scrolls sideways');
  return found;
};
const box = (c, selector) => c.page.locator(selector).boundingBox();

for (const size of sizes) {
  const {width, height, ...rest} = size;
  const what = `${width} x ${height}`;
  const c = await t.freshContext(s, undefined, {viewport: {width, height}, ...rest});
  const missing = [];
  c.page.on('response', r => {
    if (r.status() >= 400) missing.push(r.status() + ' ' + r.url());
  });
  await c.page.goto(s.url);
  await c.page.waitForSelector('#choices button');
  for (const f of await c.page.evaluate(faults)) t.fail(`${what}, the choice: ${f}`);
  if (process.env.KTP_WEB_SHOTS)
    await c.page.screenshot({
      path: path.join(process.env.KTP_WEB_SHOTS, `choice-${width}x${height}.png`),
      fullPage: true,
    });

  await c.page.locator('#choices button[data-program="tegelzet"]').click();
  await c.page.locator('#files a').first().waitFor();
  await c.page.waitForFunction(() => performance.getEntriesByName('ktp-first-frame').length > 0);
  // The menu is up after a second.
  await c.page.waitForTimeout(1500);
  for (const f of await c.page.evaluate(faults)) t.fail(`${what}, TEGELZET running: ${f}`);
  if (process.env.KTP_WEB_SHOTS)
    await c.page.screenshot({
      path: path.join(process.env.KTP_WEB_SHOTS, `running-${width}x${height}.png`),
      fullPage: true,
    });

  const canvas = await box(c, '#canvas'),
    panel = await box(c, '#panel');
  if (width > height) {
    t.check(
      panel.x > canvas.x + canvas.width &&
        panel.x - (canvas.x + canvas.width) <= 20 &&
        Math.abs(panel.y - canvas.y) < 20,
      `${what}: the file panel at ${panel.x},${panel.y} is not right beside the screen ` +
        `(${canvas.x}..${canvas.x + canvas.width}, top ${canvas.y})`,
    );
  } else {
    t.check(
      panel.y >= canvas.y + canvas.height,
      `${what}: the file panel (top ${panel.y}) is not below the screen (bottom ${canvas.y + canvas.height})`,
    );
  }
  if (height > width)
    t.check(
      Math.abs(canvas.width - width) <= 1 && Math.abs(canvas.height - (width * 3) / 4) <= 1,
      `${what}: the upright phone shows the screen ${canvas.width} x ${canvas.height}, not across its width`,
    );
  else if (rest.isMobile)
    t.check(
      canvas.y + canvas.height <= height && canvas.height >= height * 0.6,
      `${what}: the phone on its side shows the screen at ${canvas.y}..${canvas.y + canvas.height}, ` +
        'not fitted to the height',
    );
  else
    t.check(
      canvas.width % 640 === 0 && canvas.height % 480 === 0,
      `${what}: the screen is shown ${canvas.width} x ${canvas.height}, not at a whole scale`,
    );
  t.check(missing.length === 0, `${what}: requests went unanswered: ${missing.join(', ')}`);
  await c.context.close();
}

// The favicon and the installed page's icons are the programs' own, drawn by ktpico: an icon file and
// PNGs of the sizes named.
const c = await t.freshContext(s);
await c.page.goto(s.url);
const fetched = await c.page.evaluate(async url => {
  const out = {};
  for (const name of ['favicon.ico', 'icon-192.png', 'icon-512.png', 'manifest.webmanifest']) {
    const r = await fetch(url + name);
    out[name] = {status: r.status, bytes: Array.from(new Uint8Array(await r.arrayBuffer()))};
  }
  return out;
}, s.url);
const ico = Buffer.from(fetched['favicon.ico'].bytes);
t.check(
  ico.length === 766 && ico.readUInt16LE(2) === 1 && ico[6] === 32 && ico[7] === 32,
  `favicon.ico is no 32 x 32 icon of 766 bytes (${ico.length} bytes)`,
);
for (const side of [192, 512]) {
  const png = Buffer.from(fetched[`icon-${side}.png`].bytes);
  t.check(
    png.length > 24 && png.readUInt32BE(16) === side && png.readUInt32BE(20) === side,
    `icon-${side}.png is not ${side} x ${side}`,
  );
}
const manifest = JSON.parse(Buffer.from(fetched['manifest.webmanifest'].bytes).toString());
t.check(
  manifest.display === 'standalone' &&
    manifest.name &&
    JSON.stringify(manifest.icons.map(i => i.sizes).sort()) === '["192x192","512x512"]',
  'the manifest lacks a name, standalone display or its icons: ' + JSON.stringify(manifest),
);
await t.finish('layout');

// The file panel with many files, added on the landing page before any program runs: each is stored
// and listed (marked as new, the first of them scrolled into view), the note says in one line a file
// what became of it, and at 320 and at 1280 pixels wide the box of files shows every row's Delete
// button whole, without scrolling sideways.
import fs from 'node:fs';
import path from 'node:path';
import * as t from './support.mjs';

const picture = t.pictureFile((x, y) => (x * 3 + y) % 16, '.ktp');
const Count = 24;
const files = [];
for (let i = 0; i < Count; i++) {
  const file = path.join(t.work, `zz een lange naam ${i}.ktp`);
  fs.writeFileSync(file, picture);
  files.push(file);
}

const s = await t.session(undefined, {scrollBars: true});
for (const [width, height, extra] of [
  [320, 640, {hasTouch: true, isMobile: true}],
  [1280, 800, {}],
]) {
  const what = `${width} x ${height}`;
  const c = await t.freshContext(s, undefined, {viewport: {width, height}, ...extra});
  await t.hook(c);
  await c.page.goto(s.url);
  await c.page.waitForSelector('#choices button');
  await c.page.locator('#files a').first().waitFor();
  const before = await c.page.evaluate(() => window.ktpTest.listing());
  await c.page.setInputFiles('#add', files);
  await t.awaitNote(c, new RegExp(`naam ${Count - 1}\\.ktp`));
  const lines = (await t.noteText(c)).split('\n').filter(line => line);
  t.check(
    lines.length === Count,
    `${what}: the note has ${lines.length} lines for ${Count} files: ${lines.join(' | ')}`,
  );
  lines.forEach((line, i) =>
    t.check(line.startsWith(`zz een lange naam ${i}.ktp: stored as `), `${what}: line ${i} is "${line}"`),
  );
  const after = await c.page.evaluate(() => window.ktpTest.listing());
  const added = after.filter(name => !before.includes(name));
  t.check(added.length === Count, `${what}: ${added.length} new files listed for ${Count} added`);
  const marked = await c.page.$$eval('#files tbody tr.new td.name a', links => links.map(a => a.textContent));
  t.check(
    JSON.stringify([...marked].sort()) === JSON.stringify([...added].sort()),
    `${what}: the rows marked new are ${marked.join(' ')}, not the ${added.length} added`,
  );
  const layout = await c.page.evaluate(() => {
    const box = document.getElementById('files-box');
    const r = box.getBoundingClientRect();
    const right = r.left + box.clientLeft + box.clientWidth;
    const rows = Array.from(document.querySelectorAll('#files tbody tr'));
    const cut = rows
      .map(row => ({
        name: row.querySelector('td.name a').textContent,
        b: row.querySelector('button').getBoundingClientRect(),
      }))
      .filter(({b}) => b.right > right + 0.5 || b.left < r.left - 0.5)
      .map(({name, b}) => `${name} ${b.left}..${b.right}`);
    const first = document.querySelector('#files tbody tr.new').getBoundingClientRect();
    return {
      gutter: box.offsetWidth - box.clientWidth,
      sideways: box.scrollWidth > box.clientWidth + 1,
      cut,
      right,
      firstNewShown:
        first.top >= r.top - 0.5 && first.bottom <= r.top + box.clientTop + box.clientHeight + 0.5,
    };
  });
  // A phone's scroll bars take no room; a desktop's do.
  if (!extra.isMobile)
    t.check(
      layout.gutter >= 15,
      `${what}: the box of files has no room for its scroll bar (${layout.gutter})`,
    );
  t.check(!layout.sideways, `${what}: the box of files scrolls sideways`);
  t.check(
    layout.cut.length === 0,
    `${what}: Delete buttons cut off at ${layout.right}: ${layout.cut.join(', ')}`,
  );
  t.check(layout.firstNewShown, `${what}: the first new file is not scrolled into view`);
  if (process.env.KTP_WEB_SHOTS)
    await c.page.screenshot({
      path: path.join(process.env.KTP_WEB_SHOTS, `files-${width}.png`),
      fullPage: true,
    });
  await c.context.close();
}
await t.finish('file box');

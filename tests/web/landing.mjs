// Before a program starts the screen offers both, each with its icon and its line from programs.json;
// a choice starts it; the other one or a restart can be had at any moment, each a fresh machine at
// emulated time 0; the end says so in plain words and offers both again.
import fs from 'node:fs';
import path from 'node:path';
import * as t from './support.mjs';

const s = await t.session();
const page = s.page;
const programs = JSON.parse(fs.readFileSync(path.join(process.env.KTP_PAGE_DIR, 'programs.json'), 'utf8'));
t.check(
  JSON.stringify(programs.map(p => p.id)) === '["tegelzet","rastrum"]',
  'programs.json does not list TEGELZET and RASTRUM: ' + JSON.stringify(programs),
);
await t.hook(s);
await page.goto(s.url);
await page.waitForSelector('#choices button');
const cards = await page.$$eval('#choices button', buttons =>
  buttons.map(b => ({
    id: b.dataset.program,
    text: b.textContent,
    icon: b.querySelector('img').naturalWidth,
    shown: b.querySelector('img').getBoundingClientRect().width,
    visible: b.getBoundingClientRect().width > 0,
  })),
);
t.check(cards.length === 2, `the choice offers ${cards.length} programs`);
for (const p of programs) {
  const card = cards.find(c => c.id === p.id);
  if (!t.check(card, `no card for ${p.name}`)) continue;
  t.check(
    card.visible && card.text.includes(p.name) && card.text.includes(p.summary),
    `the card for ${p.name} does not show its name and its line: ${card.text}`,
  );
  t.check(
    card.icon === 32 && card.shown === 64,
    `the icon of ${p.name} is ${card.icon} pixels shown at ${card.shown}, not the program's own 32 at twice that`,
  );
}
t.check(!(await page.locator('#switch').isVisible()), 'the switch shows before any program runs');

// Each program's own start, compared with the replay tool's: TEGELZET's menu, RASTRUM's prompt.
const files = t.sampleFiles();
const menu = [
  ['wait', 1000],
  ['screen', 'menu'],
];
const prompt = [
  ['wait', 300],
  ['screen', 'prompt'],
];
const replayT = t.replay('tegelzet', menu, files),
  replayR = t.replay('rastrum', prompt, files);
const line = {prompt: [[0, 38, 639, 50]]};
const started = async name => {
  await page.waitForFunction(name => document.title === name && window.ktpTest.held(), name);
  t.check(
    new URL(page.url()).searchParams.get('program') === name.toLowerCase(),
    `the address does not name ${name}`,
  );
  t.check(!(await page.locator('#choice').isVisible()), `the choice still covers ${name}`);
};

await page.locator('#choices button[data-program="tegelzet"]').click();
await started('TEGELZET');
await page.evaluate(names => window.ktpTest.reorder(names), t.directoryOrder(replayT.run));
await t.play(s, menu, replayT.shots);
// Switched while TEGELZET waits at its menu.
await page.locator('#switch button[data-program="rastrum"]').click();
await started('RASTRUM');
await t.play(s, prompt, replayR.shots, line);
// Restarted in the middle: at its prompt again, from the start.
await t.play(s, [['wait', 2000]], replayR.shots);
await page.locator('#restart').click();
await started('RASTRUM');
await t.play(s, prompt, replayR.shots, line);
// And back to TEGELZET, which ends at EXIT.
await page.locator('#switch button[data-program="tegelzet"]').click();
await started('TEGELZET');
const exit = [
  ['wait', 1000],
  ['move', 200, 205],
  ['click', 'left', 50],
  ['wait', 8000],
];
t.check((await t.play(s, exit, t.work)) === 0, 'EXIT of the switched-to TEGELZET did not end it with 0');
t.check(
  (await page.locator('#ended-text').textContent()) === 'TEGELZET ended.',
  'the end does not say "TEGELZET ended.": ' + (await page.locator('#ended-text').textContent()),
);
t.check(
  (await page.locator('#choices button').count()) === 2 && (await page.locator('#choice').isVisible()),
  'after the end the choice of both programs is not offered',
);

// In real time, without the tests' hold: RASTRUM, whose prompt keeps moving, switched to TEGELZET,
// whose menu stands still from a second and a half on. The switched-from program draws no more.
const real = await t.freshContext(s);
await real.page.goto(s.url + '?program=rastrum');
await real.page.waitForFunction(() => performance.getEntriesByName('ktp-first-frame').length > 0);
await real.page.waitForTimeout(1000);
await real.page.locator('#switch button[data-program="tegelzet"]').click();
await real.page.waitForFunction(() => document.title === 'TEGELZET');
const still = t.replay(
  'tegelzet',
  [
    ['wait', 1500],
    ['screen', 'still'],
  ],
  files,
);
await real.page.waitForTimeout(3000);
const pixels = await real.page.evaluate(() => {
  const c = document.getElementById('canvas');
  const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let text = '';
  for (let i = 0; i < data.length; i += 0x8000)
    text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
  return btoa(text);
});
t.compareScreen(pixels, path.join(still.shots, 'still.png'), 'TEGELZET after the switch from RASTRUM', []);
await t.finish('landing');

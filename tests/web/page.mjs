// The page itself: the choice of program, a canvas of the screen's own 640 x 480 pixels shown at a whole
// scale with crisp pixels, no browser menu on the right button, a tap on a touch screen as a left click,
// a fresh start after the program's end, and a touch screen's keyboard.
import * as t from './support.mjs';

const s = await t.session();
const page = s.page;
await page.goto(s.url);
t.check(await page.locator('#choice').isVisible(), 'no choice of program without ?program');
const look = await page.evaluate(() => {
  const c = document.getElementById('canvas'),
    r = c.getBoundingClientRect();
  return {
    width: c.width,
    height: c.height,
    shownWidth: r.width,
    shownHeight: r.height,
    rendering: getComputedStyle(c).imageRendering,
    cursor: getComputedStyle(c).cursor,
  };
});
t.check(look.width === 640 && look.height === 480, `the canvas is ${look.width} x ${look.height}`);
t.check(
  look.shownWidth === 1280 && look.shownHeight === 960,
  `a 1600 x 1100 page shows the canvas at ${look.shownWidth} x ${look.shownHeight}, not twice its size`,
);
t.check(look.rendering === 'pixelated', `the canvas is scaled with ${look.rendering}, not crisp pixels`);
t.check(look.cursor === 'none', "the page's own cursor shows over the picture");

await page.locator('#choice button[data-program="rastrum"]').click();
await page.waitForFunction(() => document.title === 'RASTRUM');
t.check(
  new URL(page.url()).searchParams.get('program') === 'rastrum',
  'the address does not name the chosen program',
);
t.check(
  (await page.evaluate(() => document.activeElement.id)) === 'canvas',
  'the canvas does not have the keyboard focus',
);
const prevented = await page.evaluate(() => {
  const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true, button: 2});
  return !document.getElementById('canvas').dispatchEvent(e);
});
t.check(prevented, "the right button opens the browser's menu over the canvas");

// A tap on VIEW: the gallery, as after a click of the mouse there.
const touch = await t.freshContext(s, undefined, {hasTouch: true});
await t.open(touch, 'tegelzet');
const script = [
  ['wait', 1000],
  ['move', 135, 135],
  ['click', 'left', 50],
  ['wait', 3000],
  ['screen', 'gallery'],
  ['move', 300, 300],
  ['click', 'right', 50],
  ['wait', 1000],
  ['move', 200, 205],
  ['click', 'left', 50],
  ['wait', 8000],
];
const replay = t.replay('tegelzet', script, t.sampleFiles());
await touch.page.evaluate(names => window.ktpTest.reorder(names), t.directoryOrder(replay.run));
await touch.page.evaluate(() => window.ktpTest.runTo(1000));
await touch.page.touchscreen.tap(...(await t.pointOf(touch, 135, 135)));
// The rest of the script from 1050 ms on, where the click's release would be.
const exited = await t.play(touch, [['wait', 1050], ...script.slice(3)], replay.shots);
t.check(exited === 0, `EXIT ended the program with ${exited}`);

// A fresh start of the same program after its end.
await touch.page.locator('#again').click();
await touch.page.waitForFunction(() => window.ktpTest.held());
await touch.page.evaluate(names => window.ktpTest.reorder(names), t.directoryOrder(replay.run));
t.check(
  (await t.play(touch, script, replay.shots)) === 0,
  'the program started again did not run as at first',
);

// On a touch screen the Keyboard button brings up a keyboard whose typing reaches the program: CHDIR to
// a drive that does not exist sounds the refusal tone at the times it sounds under replay.
const keys = [
  ['wait', 1000],
  ['move', 135, 170],
  ['click', 'left', 50],
  ['wait', 1000],
];
const rest = [
  ['wait', 8000],
  ['screen', 'refused'],
];
const replayKeys = t.replay(
  'tegelzet',
  [...keys, ['type', 'Q:'], ['key', 'enter'], ...rest],
  t.sampleFiles(),
);
await touch.page.reload();
await touch.page.waitForFunction(() => window.ktpTest && window.ktpTest.held());
t.check(await touch.page.locator('#keyboard').isVisible(), 'no Keyboard button on a touch screen');
await t.play(
  touch,
  [
    ...keys,
    [
      'call',
      async () => {
        await touch.page.locator('#keyboard').click();
        await touch.page.keyboard.insertText('Q:');
        await touch.page.keyboard.press('Enter');
      },
    ],
    ...rest,
  ],
  replayKeys.shots,
);
const tones = (await touch.page.evaluate(() => window.ktpTest.sound())).tones;
const replayTones = [...replayKeys.stdout.matchAll(/^(\d+) (tone (\d+)|silence)$/gm)].map(m => [
  Number(m[1]),
  Number(m[3] || 0),
]);
t.check(
  replayTones.length === 2 && JSON.stringify(tones) === JSON.stringify(replayTones),
  `the touch keyboard's typing sounded ${JSON.stringify(tones)}, replay ${JSON.stringify(replayTones)}`,
);
await t.finish('page');

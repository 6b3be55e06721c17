// Both programs on a phone by touch alone (390 x 844, a touch screen, no mouse): a tap is the left
// button, a long press the right one (and the Right button beside the screen too), a finger that moves
// before the long press is up drags with the left button, and names come from the on-screen keyboard.
// TEGELZET: INFO and back, VIEW and back, SAVE (the tiles VIEW left on the screen) of a tile with a typed name (the downloaded icon is what
// ktpico makes of the tile's picture), MOVE's outline dragged; RASTRUM: the prompt, HELP and its pages,
// LOAD of a typed name, FILES, CHDIR, EXIT. At every moment shot the canvas equals the replay tool's
// screen of the same clicks made with a mouse.
import * as t from './support.mjs';

const s = await t.session();
const phone = {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true};

// A touch script: ['tap', x, y], ['long', x, y] (a long press), ['drag', x1, y1, x2, y2] (the finger
// moves at once and lifts only after a long press would have come), ['right'] (a tap on the Right
// button), ['keys', text] (the on-screen keyboard), ['enter'], or a replay command. Returns the script
// for the replay tool, with the mouse clicks the touches stand for (a tap a click of 100 ms, a long
// press the right button from 500 ms on), and the one for the page.
function translate(c, steps) {
  const cdp = async () => (c.cdp = c.cdp || (await c.context.newCDPSession(c.page)));
  const touch = async (type, points) =>
    (await cdp()).send('Input.dispatchTouchEvent', {type, touchPoints: points});
  const at = async (x, y) => {
    const [px, py] = await t.pointOf(c, x, y);
    return {x: px, y: py};
  };
  const replay = [],
    page = [];
  for (const step of steps) {
    const [kind, ...a] = step;
    if (kind === 'tap') {
      replay.push(['move', a[0], a[1]], ['click', 'left', 100]);
      page.push(
        ['call', async () => c.page.touchscreen.tap(...Object.values(await at(a[0], a[1])))],
        ['wait', 100],
      );
    } else if (kind === 'long') {
      replay.push(['move', a[0], a[1]], ['wait', 500], ['click', 'right', 50]);
      page.push(
        ['call', async () => touch('touchStart', [await at(a[0], a[1])])],
        ['wait', 550],
        ['call', () => touch('touchEnd', [])],
      );
    } else if (kind === 'drag') {
      const [x1, y1, x2, y2] = a;
      replay.push(['move', x1, y1], ['press', 'left'], ['move', x2, y2], ['wait', 600], ['release', 'left']);
      page.push(
        [
          'call',
          async () => {
            await touch('touchStart', [await at(x1, y1)]);
            await touch('touchMove', [await at(x2, y2)]);
          },
        ],
        ['wait', 600],
        ['call', () => touch('touchEnd', [])],
      );
    } else if (kind === 'right') {
      replay.push(['click', 'right', 100]);
      page.push(['call', () => c.page.locator('#right-button').tap()], ['wait', 100]);
    } else if (kind === 'keys') {
      replay.push(['type', a[0]]);
      page.push([
        'call',
        async () => {
          await c.page.locator('#keyboard').tap();
          await c.page.keyboard.insertText(a[0]);
        },
      ]);
    } else if (kind === 'enter') {
      replay.push(['key', 'enter']);
      page.push(['call', () => c.page.keyboard.press('Enter')]);
    } else {
      replay.push(step);
      page.push(step);
    }
  }
  return {replay, page};
}

// No menu, callout or selection of the browser's came with the touches.
async function watchBrowserOwn(c) {
  await c.page.evaluate(() => {
    window.browserOwn = [];
    window.addEventListener('contextmenu', e => {
      if (!e.defaultPrevented) window.browserOwn.push('menu');
    });
    for (const type of ['mousedown', 'mouseup', 'click'])
      document.getElementById('canvas').addEventListener(type, () => window.browserOwn.push(type));
  });
}
async function checkBrowserOwn(c, what) {
  const own = await c.page.evaluate(() => [
    ...window.browserOwn,
    ...(getSelection().toString() ? ['selection'] : []),
  ]);
  t.check(own.length === 0, `${what}: the browser acted on the touches itself: ${own.join(' ')}`);
}

const files = t.sampleFiles();

// ---- TEGELZET ----
const order = t.directoryOrder(t.replay('tegelzet', [['wait', 1]], files).run);
const index = order.filter(name => /\.KTP$/.test(name)).indexOf('HART.KTP');
const tile = [4 + 40 * (index % 16) + 16, 4 + 40 * Math.floor(index / 16) + 16];
const tegelzet = await t.freshContext(s, undefined, phone);
await t.open(tegelzet, 'tegelzet');
await tegelzet.page.evaluate(names => window.ktpTest.reorder(names), order);
await watchBrowserOwn(tegelzet);
const steps = translate(tegelzet, [
  ['wait', 1000],
  ['screen', 'menu'],
  ['tap', 200, 170],
  ['wait', 1000],
  ['screen', 'info'],
  ['right'],
  ['wait', 1000],
  ['screen', 'menu_after_right_button'],
  ['tap', 135, 135],
  ['wait', 3000],
  ['screen', 'gallery'],
  ['long', 300, 300],
  ['wait', 1000],
  ['screen', 'menu_after_long_press'],
  ['tap', 200, 135],
  ['wait', 1300],
  ['screen', 'pick'],
  ['tap', ...tile],
  ['wait', 300],
  ['screen', 'name'],
  ['keys', 'mijn'],
  ['wait', 1500],
  ['screen', 'typed'],
  ['enter'],
  ['wait', 9000],
  ['screen', 'saved'],
  ['tap', 135, 205],
  ['wait', 1000],
  ['drag', 300, 300, 639, 479],
  ['wait', 1000],
  ['screen', 'moved'],
]);
const replayT = t.replay('tegelzet', steps.replay, files);
await t.play(tegelzet, steps.page, replayT.shots);
await checkBrowserOwn(tegelzet, 'TEGELZET');
const icon = await t.download(tegelzet, 'MIJN.ico');
t.check(
  icon.bytes.equals(t.ktpicoConvert('to-ico', 'HART.KTP', files['HART.KTP'])),
  `the icon SAVE wrote by touch (${icon.bytes.length} bytes) is not ktpico's icon of HART.KTP`,
);

// ---- RASTRUM ----
const rastrum = await t.freshContext(s, undefined, phone);
await t.open(rastrum, 'rastrum');
const stepsR = translate(rastrum, [
  ['wait', 300],
  ['tap', 320, 240],
  ['wait', 600],
  ['screen', 'title'],
  ['tap', 110, 315],
  ['wait', 1500],
  ['screen', 'help'],
  ['tap', 320, 240],
  ['wait', 1000],
  ['screen', 'help_next'],
  ['long', 320, 240],
  ['wait', 1000],
  ['screen', 'title_again'],
  ['tap', 525, 315],
  ['wait', 1000],
  ['screen', 'menu'],
  ['tap', 135, 135],
  ['wait', 1500],
  ['screen', 'name_box'],
  ['keys', 'hart'],
  ['enter'],
  ['wait', 6800],
  ['screen', 'loaded'],
  ['tap', 200, 170],
  ['wait', 4500],
  ['screen', 'files'],
  ['long', 320, 240],
  ['wait', 1000],
  ['screen', 'after_files'],
  ['tap', 135, 170],
  ['wait', 1000],
  ['keys', 'Q:'],
  ['enter'],
  ['wait', 8000],
  ['screen', 'chdir'],
  ['enter'],
  ['wait', 1000],
  ['tap', 200, 205],
  ['wait', 8000],
]);
const replayR = t.replay('rastrum', stepsR.replay, files);
await rastrum.page.evaluate(names => window.ktpTest.reorder(names), t.directoryOrder(replayR.run));
await watchBrowserOwn(rastrum);
// The title line names the current directory (C:\ on the page).
const line = [[0, 38, 639, 50]];
const masks = Object.fromEntries(
  stepsR.replay.filter(([c]) => c === 'screen').map(([, name]) => [name, line]),
);
const exited = await t.play(rastrum, stepsR.page, replayR.shots, masks);
t.check(
  / exit 0$/m.test(replayR.stdout),
  'replay: the RASTRUM script did not end with EXIT: ' + replayR.stdout,
);
t.check(exited === 0, `RASTRUM by touch ended with ${exited}, expected exit code 0 after EXIT`);
await checkBrowserOwn(rastrum, 'RASTRUM');
await t.finish('touch');

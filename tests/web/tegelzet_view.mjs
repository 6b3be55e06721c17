// TEGELZET in the page on its first start: C:\ holds the bundled samples, CHDIR to a drive that does not
// exist (typed with a letter of code page 437 beyond ASCII) sounds the refusal tone, VIEW shows the
// samples as tiles, the right button goes back to the menu and EXIT ends the program with exit code 0;
// at every moment shot the canvas equals the replay tool's screen of the same script on a directory of
// the same files.
import * as t from './support.mjs';

let sound = null;
const script = [
  ['wait', 1000],
  ['screen', 'menu'],
  ['move', 135, 170],
  ['click', 'left', 50],
  ['wait', 1000],
  ['type', 'Q:é'],
  ['wait', 1200],
  ['screen', 'typed'],
  ['key', 'enter'],
  ['wait', 8000],
  [
    'call',
    async () => {
      sound = await s.page.evaluate(() => window.ktpTest.sound());
    },
  ],
  ['screen', 'refused'],
  ['key', 'enter'],
  ['wait', 1000],
  ['move', 135, 135],
  ['click', 'left', 50],
  ['wait', 3000],
  ['screen', 'gallery'],
  ['click', 'right', 50],
  ['wait', 1000],
  ['screen', 'menu_again'],
  ['move', 200, 205],
  ['click', 'left', 50],
  ['wait', 8000],
];

const s = await t.session();
await t.open(s, 'tegelzet');
const samples = t.sampleFiles();
const onPage = await s.page.evaluate(() => window.ktpTest.listing());
t.check(
  JSON.stringify([...onPage].sort()) === JSON.stringify(Object.keys(samples).sort()),
  `C:\\ holds ${onPage.join(' ')} on the first start, not the samples`,
);

const replay = t.replay('tegelzet', script, samples);
await s.page.evaluate(names => window.ktpTest.reorder(names), t.directoryOrder(replay.run));
const exited = await t.play(s, script, replay.shots);
t.check(/ exit 0$/m.test(replay.stdout), 'replay: EXIT did not end the program: ' + replay.stdout);
// The refusal of drive Q:: the same tones at the same emulated times as under replay, a square wave.
const replayTones = [...replay.stdout.matchAll(/^(\d+) (tone (\d+)|silence)$/gm)].map(m => [
  Number(m[1]),
  Number(m[3] || 0),
]);
t.check(
  replayTones.length === 2 && replayTones[0][1] === 500,
  'replay: no refusal tone for Q: ' + replay.stdout,
);
t.check(
  JSON.stringify(sound.tones) === JSON.stringify(replayTones),
  `the page sounded ${JSON.stringify(sound.tones)}, replay ${JSON.stringify(replayTones)}`,
);
t.check(
  sound.type === 'square' && sound.state !== 'none',
  `the speaker is no square wave: ${JSON.stringify(sound)}`,
);
t.check(exited === 0, `the page's program ended with ${exited}, expected exit code 0 after EXIT`);
t.check(
  (await s.page.locator('#ended-text').textContent()) === 'TEGELZET ended.',
  'the page does not say that the program ended',
);
t.check((await s.page.title()) === 'TEGELZET', 'the page title does not name the program');
await t.finish('tegelzet view');

// The commands the other browser tests leave out, on the page as under the replay tool: TEGELZET's INFO
// page and MOVE of the menu window to the screen's far corner; RASTRUM's HELP pager and FILES list.
// At every moment shot the canvas equals the replay tool's screen of the same script on a directory
// of the same files, but for RASTRUM's title line that names the current directory (C:\ on the page).
import * as t from './support.mjs';

const s = await t.session();
const files = t.sampleFiles();

const tegelzet = [
  ['wait', 1000],
  ['move', 200, 170],
  ['click', 'left', 50],
  ['wait', 1000],
  ['screen', 'info'],
  ['move', 300, 300],
  ['click', 'right', 50],
  ['wait', 500],
  ['screen', 'menu'],
  ['move', 135, 205],
  ['click', 'left', 50],
  ['wait', 1000],
  ['screen', 'moving'],
  ['move', 639, 479],
  ['wait', 200],
  ['screen', 'moving_far'],
  ['click', 'left', 50],
  ['wait', 1000],
  ['screen', 'moved'],
];
await t.open(s, 'tegelzet');
const replayT = t.replay('tegelzet', tegelzet, files);
await t.play(s, tegelzet, replayT.shots);

const rastrum = [
  ...t.rastrumPastPrompt,
  ['move', 110, 315],
  ['click', 'left', 50],
  ['wait', 1500],
  ['screen', 'help'],
  ['click', 'left', 50],
  ['wait', 1000],
  ['screen', 'help_next'],
  ['click', 'right', 50],
  ['wait', 1000],
  ['screen', 'title'],
  ['move', 525, 315],
  ['click', 'left', 50],
  ['wait', 1000],
  ['move', 200, 170],
  ['click', 'left', 50],
  ['wait', 4500],
  ['screen', 'files'],
];
const replayR = t.replay('rastrum', rastrum, files);
const other = await t.freshContext(s);
await t.open(other, 'rastrum');
await other.page.evaluate(names => window.ktpTest.reorder(names), t.directoryOrder(replayR.run));
const line = [[0, 38, 639, 50]];
await t.play(other, rastrum, replayR.shots, {help: line, help_next: line, title: line, files: line});
await t.finish('commands');

// The same script gives the same screens, pixel for pixel, in the page as in the native headless
// program of the same build: start-up, the file list, a picture under every colour table, the
// window dialog and the end question; a script given in the page's address as well.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { addPictureHelpers, openPage, sharedSession } from './harness.js';

const script = `
shot start.png
RET                    # the file list
shot list.png
DOWN RET               # the phantom, under colour table 1
shot table1.png
DOWN RET               # tables 2 to 5
shot table2.png
RET
shot table3.png
RET
shot table4.png
RET
shot table5.png
DOWN RET               # the window dialog, a level typed
shot dialog.png
HOME "2048"
shot typed.png
RET HOME "4096" RET RET
shot window.png
ESC                    # the end question
shot end.png
RIGHT RET              # NO, then item 4 and YES
DOWN DOWN DOWN RET
RET
`;
const shots = ['start', 'list', 'table1', 'table2', 'table3', 'table4', 'table5', 'dialog', 'typed',
  'window', 'end'].map((name) => `${name}.png`);

const session = sharedSession({ nativeScript: script });

test('a script gives the native screens pixel for pixel', async () => {
  assert.equal(session.native.status, 0, session.native.stderr);
  const page = await openPage(session.browser.context, session.server.url);
  await addPictureHelpers(page);
  const result = await page.evaluate(async ({ text, names }) => {
    const run = await window.mriview.run(text);
    const differences = {};
    for (const name of names) {
      const shot = run.shots.get(name);
      differences[name] = shot ? window.differing(shot, await window.decode(`native/${name}`)) : 'missing';
    }
    return { status: run.status, differences };
  }, { text: script, names: shots });
  assert.equal(result.status, 0);
  for (const name of shots) assert.equal(result.differences[name], 0, `${name}: differing pixels`);
});

test('a script in the address runs the same', async () => {
  const url = `${session.server.url}?script=${encodeURIComponent('RET\nshot list.png\n')}`;
  const page = await session.browser.context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.mriview?.started);
  await addPictureHelpers(page);
  const result = await page.evaluate(async () => {
    const run = await window.mriview.started;
    return { status: run.status, differing: window.differing(run.shots.get('list.png'), await window.decode('native/list.png')) };
  });
  assert.deepEqual(result, { status: 3, differing: 0 });
});

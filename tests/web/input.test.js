// The person's keys and mouse, through the browser, reach the program: the menu bar moves, a file
// is chosen and loaded, the window dialog takes digits, the end question ends the program and the
// page offers to start it again. The texts on the screen are explained beside it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { menuBar, openPage, screenShows, sharedSession } from './harness.js';

const session = sharedSession();

test('keys and the mouse drive the program', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  await screenShows(page, '画像ﾌｧｲﾙ選択');
  assert.match(await page.locator('#meaning-list').innerText(), /choose an image file/);
  assert.equal(await menuBar(page), 1);

  await page.keyboard.press('ArrowDown');
  assert.equal(await menuBar(page), 2, 'the down arrow moves the bar');
  await page.keyboard.press('ArrowUp');
  assert.equal(await menuBar(page), 1);
  await page.keyboard.press('Shift');
  await page.keyboard.press('ArrowDown');
  assert.equal(await menuBar(page), 2, 'a SHIFT let go just before is not held with the key');
  await page.keyboard.press('ArrowUp');

  // The first click gives the program the mouse and goes no further.
  const canvas = page.locator('#screen');
  const box = await canvas.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.up();
  assert.equal(await menuBar(page), 1, 'the capturing click chooses nothing');
  for (let step = 0; step < 12 && await menuBar(page) === 1; ++step) {
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 + 10 * (step + 1));
  }
  assert.equal(await menuBar(page), 2, 'moving the mouse down moves the bar');
  await page.keyboard.press('Control+F10');
  await page.keyboard.press('ArrowUp');

  // A file chosen with the keys is loaded: its name is the title.
  await page.keyboard.press('Enter');
  await screenShows(page, 'ﾃﾞｰﾀ･ﾌｧｲﾙ名');
  assert.match(await page.locator('#meaning-list').innerText(), /data file name/);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.mriview.screenText.includes('BRAINAX1') &&
                                   !window.mriview.screenText.includes('ﾃﾞｰﾀ･ﾌｧｲﾙ名'));

  // The window dialog takes typed digits.
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await screenShows(page, 'レベル');
  await page.keyboard.press('Home');
  await page.keyboard.type('2048');
  await screenShows(page, '2048');
  await page.keyboard.press('Escape');

  // ESC in the menu asks the end question; YES ends the program, and it can start again.
  await screenShows(page, '画像ﾌｧｲﾙ選択');
  await page.keyboard.press('Escape');
  await screenShows(page, 'YES/NO');
  assert.match(await page.locator('#meaning-list').innerText(), /"end\?"/);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !window.mriview.running);
  assert.equal(await page.locator('#status').innerText(), 'The program has ended.');
  await page.locator('#restart').click();
  await page.waitForFunction(() => window.mriview.running);
  await screenShows(page, '画像ﾌｧｲﾙ選択');

  // A character as an input method hands it over arrives as its two Shift-JIS bytes, which the
  // file selector's field refuses one by one, as it does in the native program (`"亜"`).
  await page.keyboard.press('Enter');
  await screenShows(page, 'ﾃﾞｰﾀ･ﾌｧｲﾙ名');
  await page.keyboard.insertText('亜');
  let beeps = [];
  for (let tries = 0; tries < 50 && beeps.length < 2; ++tries) {
    await page.waitForTimeout(100);
    beeps = JSON.parse(await page.evaluate(() => window.mriview.dump())).beeps;
  }
  assert.deepEqual(beeps, [300, 300]);
});

// COPY (F12) in the page prints the screen: the page's PNG equals the native program's printed
// page of the same screen, and the hard copy's 500 ms beep starts a 2 kHz square-wave oscillator
// of that length.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { addPictureHelpers, openPage, sharedSession } from './harness.js';

const session = sharedSession({ nativeScript: 'COPY\n', nativeArgs: ['--print-dir', 'pages'] });

test('COPY prints the native page and beeps', async () => {
  assert.equal(session.native.status, 3, session.native.stderr);
  const page = await openPage(session.browser.context, session.server.url);
  await addPictureHelpers(page);
  await page.waitForFunction(() => window.mriview.screenText.includes('画像ﾌｧｲﾙ選択'));
  await page.evaluate(() => {
    window.tones = [];
    window.mriview.onTone.push((tone) => window.tones.push(tone));
  });
  // A click on the page is the gesture after which the browser lets it sound.
  await page.locator('#screen').click();
  await page.keyboard.press('Control+F10');
  await page.keyboard.press('F12');
  await page.waitForFunction(() => window.mriview.pages.length === 1 && window.mriview.pages[0].blob);
  const result = await page.evaluate(async () => ({
    name: window.mriview.pages[0].name,
    differing: window.differing(await window.decode(window.mriview.pages[0].blob),
                                await window.decode('native/pages/page-0001.png')),
    shown: document.querySelectorAll('#page-list img').length,
    link: document.querySelector('#page-list a').download,
  }));
  assert.deepEqual(result, { name: 'page-0001.png', differing: 0, shown: 1, link: 'page-0001.png' });
  await page.waitForFunction(() => window.tones.length > 0);
  assert.deepEqual(await page.evaluate(() => window.tones), [{ frequency: 2000, type: 'square', durationMs: 500 }]);
});

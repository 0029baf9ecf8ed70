// The screen's size and crispness: at whole pixels every PC-98 pixel is the same square of device
// pixels, also at fractional device pixel ratios (seen in the browser's own screenshot); "fit"
// makes it larger on a laptop, is remembered, and is full screen's own choice; on a phone the
// screen is as wide as the display and taps alone load a slice and change its colour table.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launch, openPage, screenShows, serve, webRoot } from './harness.js';
import { after, before } from 'node:test';

let server;
before(async () => { server = await serve(webRoot); });
after(() => server.close());

async function withBrowser(options, use) {
  const browser = await launch(options);
  try {
    return await use(await openPage(browser.context, server.url));
  } finally {
    await browser.close();
  }
}

const cssWidth = (page) => page.evaluate(() => Math.floor(document.querySelector('#screen').getBoundingClientRect().width));

// A checksum of the picture shown, which blinks.
const shownSum = (page) => page.evaluate(() => window.mriview.shown().reduce((sum, v, i) => (sum + v * (i % 251 + 1)) % 1e9, 0));

// Device pixels of the browser's screenshot around the screen that differ from the picture shown
// scaled by whole `k` (found from the canvas), at the best of the offsets the rounding allows. The
// screenshot is taken again if the picture blinked meanwhile.
async function unevenPixels(page) {
  await page.waitForTimeout(300);
  const box = await page.locator('#screen').boundingBox();
  const margin = 2;
  const clip = { x: Math.max(0, box.x - margin), y: Math.max(0, box.y - margin),
    width: box.width + 2 * margin, height: box.height + 2 * margin };
  let shot;
  for (let tries = 0; tries < 10; ++tries) {
    const before = await shownSum(page);
    shot = (await page.screenshot({ clip, scale: 'device' })).toString('base64');
    if (await shownSum(page) === before) break;
  }
  return page.evaluate(async ({ png, clip: area }) => {
    const ratio = window.devicePixelRatio;
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob(),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const got = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const source = window.mriview.shown();
    const screen = document.querySelector('#screen');
    const k = Math.floor(Math.min(screen.width / 640, screen.height / 400));
    const rect = screen.getBoundingClientRect();
    const x0 = Math.round((rect.left - area.x) * ratio);
    const y0 = Math.round((rect.top - area.y) * ratio);
    let best = Infinity;
    for (let dy = -1; dy <= 1; ++dy) for (let dx = -1; dx <= 1; ++dx) {
      let count = 0;
      for (let y = 0; y < 400 * k; ++y) for (let x = 0; x < 640 * k; ++x) {
        const s = 4 * (Math.floor(y / k) * 640 + Math.floor(x / k));
        const g = 4 * ((y0 + dy + y) * bitmap.width + x0 + dx + x);
        if (got[g] !== source[s] || got[g + 1] !== source[s + 1] || got[g + 2] !== source[s + 2]) ++count;
      }
      best = Math.min(best, count);
    }
    return { k, differing: best };
  }, { png: shot, clip });
}

test('whole pixels stay whole at fractional device pixel ratios', async () => {
  for (const deviceScaleFactor of [1, 1.25, 1.5, 3]) {
    const result = await withBrowser({ deviceScaleFactor, viewport: { width: 1000, height: 800 } }, async (page) => {
      await screenShows(page, '画像ﾌｧｲﾙ選択');
      return unevenPixels(page);
    });
    assert.equal(result.differing, 0, `ratio ${deviceScaleFactor}, ${result.k}× : differing device pixels`);
    assert.ok(result.k >= Math.floor(deviceScaleFactor), `ratio ${deviceScaleFactor}: ${result.k}×`);
  }
});

test('fit is larger than whole pixels on a laptop, remembered, and full screen\'s choice', async () => {
  await withBrowser({ viewport: { width: 1366, height: 768 } }, async (page) => {
    assert.equal(await page.locator('#scale').inputValue(), 'whole');
    assert.equal(await cssWidth(page), 640, 'whole pixels: 1× at 1366 × 768');
    await page.selectOption('#scale', 'fit');
    await page.waitForFunction(() => document.querySelector('#screen').getBoundingClientRect().width > 900);
    await page.evaluate(() => window.mriview.add([new File([new Uint8Array(65536)], 'SEEN.IM2')]));
    assert.ok(await page.evaluate(() => document.querySelector('#data-message').getBoundingClientRect().bottom <= innerHeight),
      'the controls and the message stay in sight under the larger screen');
    await page.reload();
    await page.waitForFunction(() => window.mriview?.running);
    assert.equal(await page.locator('#scale').inputValue(), 'fit', 'remembered');
    assert.ok(await cssWidth(page) > 900);

    await page.selectOption('#scale', 'whole');
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'screen-frame');
    await page.waitForFunction(() => document.querySelector('#screen').getBoundingClientRect().width > 1200);
    assert.equal(await page.locator('#scale').inputValue(), 'fit', 'full screen fits');
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => !document.fullscreenElement);
    assert.equal(await cssWidth(page), 640, 'the page keeps its own choice');
  });
});

// A tap on an on-screen key, as a finger gives it (touch events, then the click they make).
const tap = (page, label) => page.locator(`#touch-keys button:text-is("${label}")`).tap();

test('on a phone the screen fills the width and taps load a slice and change its colour table', async () => {
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  await withBrowser(phone, async (page) => {
    await screenShows(page, '画像ﾌｧｲﾙ選択');
    assert.ok(await cssWidth(page) > 360, `the screen is ${await cssWidth(page)} CSS px wide`);
    assert.ok(await page.locator('#touch-keys').isVisible());

    await page.locator('#screen').tap();
    assert.equal(await page.evaluate(() => document.pointerLockElement), null, 'a tap does not take the mouse');
    await tap(page, 'RET');
    await screenShows(page, 'ﾃﾞｰﾀ･ﾌｧｲﾙ名');
    await tap(page, '↓');
    await tap(page, 'RET');
    await page.waitForFunction(() => /BRAINAX1|PHANTOM/.test(window.mriview.screenText) &&
                                     !window.mriview.screenText.includes('ﾃﾞｰﾀ･ﾌｧｲﾙ名'));
    const palette = async () => JSON.parse(await page.evaluate(() => window.mriview.dump())).palette;
    const first = await palette();
    await tap(page, '↓');
    await tap(page, 'RET');
    let now = first;
    for (let tries = 0; tries < 50 && JSON.stringify(now) === JSON.stringify(first); ++tries) {
      await page.waitForTimeout(100);
      now = await palette();
    }
    assert.notDeepEqual(now, first, 'the colour table changed');

    await tap(page, 'Keyboard');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys', 'the text field takes the typing');
    await tap(page, 'ESC');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys', 'a key tap keeps the typing keyboard');
  });
});

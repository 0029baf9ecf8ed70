// The page for keyboard and screen-reader users: Tab reaches every control and the focus is seen
// (Shift+Tab leaves the screen, whose Tab is the program's); keys reach the program after Full
// screen and after Start again, and none pressed after the end carries over; the accessibility
// tree holds the screen's text rows with their English meaning and the panels' headings; the
// visitor's colour scheme is followed.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launch, menuBar, openPage, screenShows, sharedSession } from './harness.js';

const session = sharedSession();

// A short name for the focused element (its id, else its tag and its label or text) and whether
// its focus ring shows (the keyboard field's is its screen's).
function focused(page) {
  return page.evaluate(() => {
    const at = document.activeElement;
    if (!at || at === document.body) return null;
    const outline = getComputedStyle(at.id === 'keys' ? at.parentElement : at).outlineStyle;
    const name = at.id || `${at.tagName.toLowerCase()}:${at.getAttribute('aria-label') ?? at.textContent.trim()}`;
    return { name, ring: outline !== 'none' };
  });
}

test('Tab reaches every control, each with a visible ring, and Shift+Tab leaves the screen', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  await screenShows(page, '画像ﾌｧｲﾙ選択');
  // A file of the visitor's (for Remove), the import form shown and a printed page (its links).
  await page.evaluate(() => window.mriview.add([new File([new Uint8Array(65536)], 'MINE.IM2')]));
  await page.evaluate(() => { document.querySelector('#import').hidden = false; });
  await page.keyboard.press('F12');
  await page.waitForFunction(() => window.mriview.pages.length === 1 && window.mriview.pages[0].blob);

  assert.deepEqual(await focused(page), { name: 'keys', ring: true }, 'the screen starts with the keys');
  await page.keyboard.press('Tab');
  assert.equal((await focused(page)).name, 'keys', 'Tab is the program’s');
  await page.keyboard.press('Shift+Tab');
  const reached = [];
  for (let step = 0; step < 40; ++step) {
    const now = await focused(page);
    if (now?.name === 'keys') break;
    if (now) reached.push(now);
    await page.keyboard.press('Tab');
  }
  const names = reached.map(({ name }) => name);
  for (const wanted of ['scale', 'fullscreen', 'a:download page-0001.png', 'add-files', 'import-plane',
    'import-slice', 'import-name', 'button:Import', 'import-cancel', 'button:Remove MINE.IM2', 'a:page-0001.png']) {
    assert.ok(names.includes(wanted), `${wanted} is reached (reached: ${names.join(', ')})`);
  }
  assert.deepEqual(reached.filter(({ ring }) => !ring), [], 'every control shows its focus');
  assert.ok(names.indexOf('a:download page-0001.png') < names.indexOf('add-files'),
    'the printed page is told under the screen, before the data panel');
});

test('keys reach the program after Full screen and after Start again, and none carries over', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  await screenShows(page, '画像ﾌｧｲﾙ選択');
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'screen-frame');
  await page.keyboard.press('ArrowDown');
  assert.equal(await menuBar(page), 2, 'in full screen');
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => !document.fullscreenElement);
  await page.keyboard.press('ArrowUp');
  assert.equal(await menuBar(page), 1, 'out of full screen');

  await page.keyboard.press('Escape');
  await screenShows(page, 'YES/NO');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !window.mriview.running);
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
  await page.locator('#restart').focus();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.mriview.running);
  await screenShows(page, '画像ﾌｧｲﾙ選択');
  await page.waitForTimeout(300);
  assert.equal(await menuBar(page), 1, 'keys pressed after the end are not the new run’s');
  await page.keyboard.press('ArrowDown');
  assert.equal(await menuBar(page), 2, 'after Start again');
});

// The accessibility tree's nodes as {role, name, text (all the text under it)}, from Chromium's
// own (the DevTools protocol).
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const text = (node) => (node.role?.value === 'StaticText' ? node.name?.value ?? ''
    : (node.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).map(text).join(''));
  return nodes.filter((node) => !node.ignored)
    .map((node) => ({ role: node.role?.value, name: node.name?.value ?? '', text: text(node) }));
}

test('the accessibility tree holds the screen’s rows with their meaning, and the panels’ headings', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  await page.waitForFunction(() => document.querySelector('#screen-rows').textContent.includes('画像ﾌｧｲﾙ選択'));
  let tree = await accessibilityTree(page);
  const headings = tree.filter(({ role }) => role === 'heading').map(({ name }) => name);
  for (const heading of ['The PC-9801', 'The screen\'s text', 'On the screen', 'Your slices', 'Printed pages']) {
    assert.ok(headings.includes(heading), `heading ${heading} (${headings.join(', ')})`);
  }
  const rows = tree.filter(({ role }) => role === 'listitem').map(({ text }) => text);
  assert.ok(rows.some((name) => name.includes('画像ﾌｧｲﾙ選択') && name.includes('choose an image file')),
    `a row of the main menu with its meaning (${rows.slice(0, 12).join(' | ')})`);
  assert.ok(tree.some(({ role, name }) => role === 'textbox' && name.includes('Shift+Tab')),
    'the keyboard field says how to leave it');

  // What changes is told in the live region, not the whole screen again.
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('#screen-changes').textContent.includes('data file name'));
  const live = await page.evaluate(() => {
    const region = document.querySelector('#screen-changes');
    return { polite: region.getAttribute('aria-live'), text: region.textContent };
  });
  assert.equal(live.polite, 'polite');
  assert.ok(!live.text.includes('画像ﾌｧｲﾙ選択'), 'the unchanged menu is not said again');
  tree = await accessibilityTree(page);
  assert.ok(tree.some(({ role, text }) => role === 'listitem' && text.includes('ﾃﾞｰﾀ･ﾌｧｲﾙ名')),
    'the file selector’s row is in the tree');
});

test('the page follows the visitor’s light or dark colour scheme', async () => {
  for (const [colorScheme, ground] of [['light', 'rgb(247, 247, 245)'], ['dark', 'rgb(22, 24, 28)']]) {
    const browser = await launch({ colorScheme });
    try {
      const page = await openPage(browser.context, session.server.url);
      assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor), ground,
        colorScheme);
    } finally {
      await browser.close();
    }
  }
});

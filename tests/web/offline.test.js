// After one visit the page works without a network (its service worker keeps its files), Chromium
// finds it installable, and a new build's worker replaces the old copy whole.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, openPage, screenShows, serve, webRoot } from './harness.js';

// A copy of the page, so that a test can make a new version of it.
const root = mkdtempSync(join(tmpdir(), 'mriview-web-'));
let server;
let browser;
before(async () => {
  cpSync(webRoot, root, { recursive: true });
  server = await serve(root);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(root, { recursive: true, force: true });
});

const offlineCopy = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller) {
    await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }));
  }
  return caches.keys();
});

test('the page reloads offline, is installable, and a new version replaces the old copy', async () => {
  const page = await openPage(browser.context, server.url);
  const [first] = await offlineCopy(page);
  assert.match(first, /^mriview-[0-9a-f]{16}$/);

  const cdp = await browser.context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'Chromium can install it');
  await cdp.detach();

  await browser.context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.mriview?.running);
  await screenShows(page, '画像ﾌｧｲﾙ選択');
  await browser.context.setOffline(false);

  // A new build: another version in its worker. The next visit installs it, which drops the old
  // copy and tells the visitor.
  const worker = join(root, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(first, 'mriview-0123456789abcdef'));
  await page.reload();
  await page.waitForFunction(() => window.mriview?.running);
  await page.waitForFunction(() => document.querySelector('#data-message').textContent.includes('new version'));
  let kept = [];
  for (let tries = 0; tries < 50; ++tries) {
    kept = await page.evaluate(() => caches.keys());
    if (kept.length === 1) break;
    await page.waitForTimeout(100);
  }
  assert.deepEqual(kept, ['mriview-0123456789abcdef']);
});

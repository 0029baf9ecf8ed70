// A person's own data: a pair dropped on the page and a dropped .nii.gz (through the importer)
// appear in the file list and load; a name MS-DOS cannot show is refused; what was added is there
// again after a reload, until removed.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { niftiVolume } from './fixtures.js';
import { openPage, sharedSession, webRoot } from './harness.js';

const session = sharedSession();

// Drops files on the page as the browser does: a drop event carrying them.
async function drop(page, files) {
  await page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of list) transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
  }, files.map(({ name, bytes }) => ({ name, bytes: [...bytes] })));
}

// The file list's rows (the selector opened from the main menu) and the screen after choosing
// `name` there: a script run on the drive as it is now.
async function listAndLoad(page, name) {
  return page.evaluate(async (wanted) => {
    const run = await window.mriview.run(`RET\ndump list.json\nHOME "A:\\MRIDATA\\${wanted}.IM2" RET\ndump loaded.json\n`);
    return { status: run.status, list: run.dumps.get('list.json'), loaded: run.dumps.get('loaded.json') };
  }, name);
}

function textOf(dumpJson) {
  const codes = JSON.parse(dumpJson).text.codes;
  return codes.map((c) => (c >= 0x20 && c < 0x7F ? String.fromCharCode(c) : ' ')).join('');
}

test('dropped pairs and volumes join the file list, load, and stay', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  const phantom = (ext) => readFileSync(join(webRoot, 'MRIDATA', `PHANTOM.${ext}`));
  await drop(page, [
    { name: 'mypair.im2', bytes: phantom('IM2') },
    { name: 'mypair.im3', bytes: phantom('IM3') },
    { name: 'LONGFILENAME.IM2', bytes: phantom('IM2') },
  ]);
  await page.waitForFunction(() => document.querySelector('#data-message').textContent.includes('LONGFILENAME'));
  const message = await page.locator('#data-message').innerText();
  assert.match(message, /files added in A:.*MYPAIR\.IM2, MYPAIR\.IM3/);
  assert.match(message, /LONGFILENAME\.IM2: not an MS-DOS name/);

  await drop(page, [{ name: 'head.nii.gz', bytes: niftiVolume() }]);
  await page.waitForSelector('#import:not([hidden])');
  assert.match(await page.locator('#import-volume').innerText(), /8 axial, 24 coronal and 32 sagittal slices/);
  await page.selectOption('#import-plane', 'axial');
  await page.fill('#import-slice', '5');
  await page.fill('#import-name', 'HEAD5');
  await page.click('#import button[type=submit]');
  await page.waitForFunction(() => document.querySelector('#data-message').textContent.includes('HEAD5'));
  assert.deepEqual(await page.locator('#file-list li').allInnerTexts(),
    ['HEAD5.IM2 Remove', 'HEAD5.IM3 Remove', 'MYPAIR.IM2 Remove', 'MYPAIR.IM3 Remove']);

  for (const name of ['MYPAIR', 'HEAD5']) {
    const { list, loaded } = await listAndLoad(page, name);
    assert.match(textOf(list), new RegExp(`${name} `), `${name} is in the file list`);
    assert.match(textOf(loaded).slice(0, 80), new RegExp(name), `${name} is the title`);
    assert.notDeepEqual(JSON.parse(loaded).graphics.pages, JSON.parse(list).graphics.pages,
      `${name}: the picture is drawn`);
  }

  // A reload finds the files again; a removed one is gone for good.
  await page.reload();
  await page.waitForFunction(() => window.mriview?.running);
  assert.equal(await page.locator('#file-list li').count(), 4);
  await page.click('button[aria-label="Remove MYPAIR.IM3"]');
  await page.waitForFunction(() => document.querySelector('#data-message').textContent === 'MYPAIR.IM3 removed');
  await page.reload();
  await page.waitForFunction(() => window.mriview?.running);
  assert.deepEqual(await page.locator('#file-list li').allInnerTexts(),
    ['HEAD5.IM2 Remove', 'HEAD5.IM3 Remove', 'MYPAIR.IM2 Remove']);
});

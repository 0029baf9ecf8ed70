// A PC-98 disk image dropped on the page is drive B: from the next start: a pair on it loads as
// from a folder, the image is kept across reloads until removed, and a file that only looks like
// one is not taken.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { openPage, repo, sharedSession } from './harness.js';

const session = sharedSession();
const importer = process.env.MRIVIEW_IMPORT ?? join(repo, 'build/tools/import/mriview-import');

// A 2HD floppy image made by the importer, holding the phantom as MRIDATA\DISKPAIR.
function floppy() {
  const dir = mkdtempSync(join(tmpdir(), 'mriview-web-disk-'));
  try {
    const image = join(dir, 'DATA.HDM');
    execFileSync(importer, ['--new-floppy', image]);
    execFileSync(importer, ['--phantom', 'DISKPAIR', '--to', `${image}:\\MRIDATA\\`]);
    return readFileSync(image);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function drop(page, name, bytes) {
  await page.evaluate(({ name, bytes }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
  }, { name, bytes: [...bytes] });
}

function textOf(dumpJson) {
  return JSON.parse(dumpJson).text.codes.map((c) => (c >= 0x20 && c < 0x7F ? String.fromCharCode(c) : ' ')).join('');
}

test('a dropped disk image is drive B: and stays until removed', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  await drop(page, 'data.hdm', floppy());
  await page.waitForFunction(() => document.querySelector('#data-message').textContent.includes('data.hdm'));
  assert.match(await page.locator('#data-message').innerText(), /data\.hdm: a PC-98 disk image \(raw image, 1 MS-DOS volume\), drive B:/);
  const load = () => page.evaluate(async () => {
    const run = await window.mriview.run('RET\nHOME "B:\\MRIDATA\\DISKPAIR.IM2" RET\ndump loaded.json\n');
    return run.dumps.get('loaded.json');
  });
  assert.match(textOf(await load()).slice(0, 80), /DISKPAIR/, 'the pair on B: is the title');

  await page.reload();
  await page.waitForFunction(() => window.mriview?.running);
  assert.ok((await page.locator('#file-list li').allInnerTexts()).includes('B: data.hdm Remove'));
  assert.match(textOf(await load()).slice(0, 80), /DISKPAIR/, 'kept across a reload');
  await page.click('button[aria-label="Remove the disk image data.hdm"]');
  await page.waitForFunction(() => document.querySelector('#data-message').textContent.includes('removed'));

  // Bytes that are no disk image get the page's usual word, not a drive.
  await drop(page, 'notes.hdm', Buffer.alloc(8192, 0x41));
  await page.waitForFunction(() => document.querySelector('#data-message').textContent.includes('notes.hdm'));
  assert.doesNotMatch(await page.locator('#data-message').innerText(), /drive B:/);
});

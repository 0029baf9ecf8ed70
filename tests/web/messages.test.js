// What the page says of a visitor's file it cannot take: each message names the file, says what
// it is and what to do, in the page's words (no path of the page's own, no option of the
// command line); a slice file of the wrong size and one past the file selector's listing limit
// are refused; an import name already taken is replaced only when asked twice; the page opened
// from a folder says it must be served, and how.
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { niftiVolume } from './fixtures.js';
import { openPage, sharedSession, webRoot } from './harness.js';

const session = sharedSession();

// A DICOM Part 10 file as far as its preamble, its mark and a first element.
function dicomFile() {
  const element = Buffer.from([0x02, 0x00, 0x10, 0x00, 0x55, 0x49, 0x14, 0x00]);
  return Buffer.concat([Buffer.alloc(128), Buffer.from('DICM'), element, Buffer.from('1.2.840.10008.1.2.1\0')]);
}

const png = Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex');
const volume = niftiVolume();

const cases = [
  ['corrupt.nii.gz', Buffer.concat([volume.subarray(0, 20), Buffer.alloc(200, 0x5A)]), /^corrupt\.nii\.gz: the file is damaged or cut short/],
  ['truncated.nii.gz', volume.subarray(0, volume.length / 2), /^truncated\.nii\.gz: the file is damaged or cut short/],
  ['notes.nii.gz', gzipSync(Buffer.from('not a volume at all, just some text\n'.repeat(20))),
    /^notes\.nii\.gz, unpacked, does not begin as a NIfTI volume does/],
  ['tiny.nii', Buffer.from('hello'), /^tiny\.nii: 5 bytes, too short for a NIfTI volume/],
  // DICOM and PNG go to the importer module, which says what it found.
  ['scan.dcm', dicomFile(), /^scan\.dcm: DICOM file holds no image$/],
  ['IM000001', dicomFile(), /^IM000001: DICOM file holds no image$/],
  ['head.png', png, /^head\.png: damaged PNG file$/],
  ['BIG.IM2', Buffer.alloc(70000), /^BIG\.IM2: 70,000 bytes, not a slice file, which is 65,536 bytes/],
  ['SHORT.IM3', Buffer.alloc(5), /^SHORT\.IM3: 5 bytes, not a slice file/],
];

// Drops files on the page as the browser does (a drop event carrying them); resolves with what
// the page then says.
async function drop(page, files) {
  const before = await page.locator('#data-message').innerText();
  await page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of list) transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
  }, files.map(([name, bytes]) => ({ name, bytes: [...bytes] })));
  await page.waitForFunction((old) => document.querySelector('#data-message').textContent !== old, before);
  return page.locator('#data-message').innerText();
}

test('each file the page cannot take gets its own message, naming it', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  for (const [name, bytes, expected] of cases) {
    const message = await drop(page, [[name, bytes]]);
    assert.match(message, expected, name);
    assert.doesNotMatch(message, /\/import|\/drive|--force|Failed to fetch/, `${name}: ${message}`);
  }
  assert.equal(await page.locator('#file-list li').count(), 0, 'nothing was added');
  // The message is under the screen, where the eyes are, not below the panels.
  const [screen, message] = await Promise.all(['#screen', '#data-message'].map((s) => page.locator(s).boundingBox()));
  assert.ok(message.y - (screen.y + screen.height) < 200, 'the message is near the screen');
});

test('a file of the wrong size kept from an earlier visit is not loaded, and can be removed', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  await page.evaluate(() => new Promise((done, fail) => {
    const opening = indexedDB.open('mriview', 1);
    opening.onsuccess = () => {
      const put = opening.result.transaction('files', 'readwrite').objectStore('files')
        .put({ name: 'OLDBIG.IM2', bytes: new Uint8Array(300000), mtime: Date.now() });
      put.onsuccess = () => { opening.result.close(); done(); };
      put.onerror = () => fail(put.error);
    };
  }));
  await page.reload();
  await page.waitForFunction(() => window.mriview?.running);
  assert.match(await page.locator('#data-message').innerText(),
    /^OLDBIG\.IM2: 300,000 bytes, not a slice file \(65,536 bytes\); kept from an earlier visit but not put in A:\\MRIDATA\\/);
  const listing = await page.evaluate(async () => (await window.mriview.run('RET\ndump list.json\n')).dumps.get('list.json'));
  assert.ok(!JSON.parse(listing).text.codes.map((c) => String.fromCharCode(c)).join('').includes('OLDBIG'),
    'the file selector does not list it');
  await page.click('button[aria-label="Remove OLDBIG.IM2"]');
  await page.waitForFunction(() => document.querySelector('#data-message').textContent === 'OLDBIG.IM2 removed');
  await page.reload();
  await page.waitForFunction(() => window.mriview?.running);
  assert.equal(await page.locator('button[aria-label="Remove OLDBIG.IM2"]').count(), 0);
});

test('an import name already taken is replaced only at a second Import', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  const importAs = async (name) => {
    await drop(page, [['head.nii.gz', volume]]);
    await page.fill('#import-name', name);
    const before = await page.locator('#data-message').innerText();
    await page.click('#import button[type=submit]');
    await page.waitForFunction((old) => document.querySelector('#data-message').textContent !== old, before);
    return page.locator('#data-message').innerText();
  };
  assert.match(await importAs('HEAD'), /HEAD/);
  const taken = await importAs('HEAD');
  assert.match(taken, /^HEAD is already in A:\\MRIDATA\\: Import again to replace it/);
  assert.ok(await page.locator('#import').isVisible(), 'the form stays');
  await page.click('#import button[type=submit]');
  await page.waitForSelector('#import', { state: 'hidden' });
  assert.doesNotMatch(await page.locator('#data-message').innerText(), /--force|\/drive/);
  assert.match(await importAs('PHANTOM'), /^PHANTOM: a sample slice has that name/);
});

test('past the file selector\'s listing limit a new slice is refused, and a long batch is summed up', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  const result = await page.evaluate(async () => {
    // The sample slices in A:\MRIDATA\ and the visitor's own so far.
    const held = 5 + [...document.querySelectorAll('#file-list li')].filter((li) => /\.IM2 /.test(li.textContent)).length;
    const bytes = new Uint8Array(65536);
    const files = [];
    for (let i = 0; i < 300 - held + 2; ++i) {
      for (const ext of ['IM2', 'IM3']) files.push(new File([bytes], `S${String(i).padStart(4, '0')}.${ext}`));
    }
    await window.mriview.add(files);
    return { held, message: document.querySelector('#data-message').textContent, height: document.body.scrollHeight };
  });
  const lines = result.message.split('\n');
  const added = 2 * (300 - result.held);
  assert.match(lines[0], new RegExp(`^${added} files added in A:\\\\MRIDATA\\\\: S0000\\.IM2, S0001\\.IM2, .* and ${added - 6} more$`));
  assert.match(lines[1], /^S0\d+\.IM2: not added: A:\\MRIDATA\\ holds 300 slices, as many as the file selector can list \(300\)/);
  assert.equal(lines.length, 5, 'the two refused pairs, one line each');
  assert.ok(result.height < 3000, `the page stays short (${result.height} px)`);
});

test('the page opened from a folder says it must be served, with the command', async () => {
  const page = await session.browser.context.newPage();
  await page.goto(pathToFileURL(join(webRoot, 'index.html')).href);
  await page.waitForFunction(() => !document.querySelector('#serve-command').hidden);
  assert.match(await page.locator('#status').innerText(), /must come from a web server/);
  assert.equal(await page.locator('#serve-command').innerText(), 'python3 -m http.server --bind 127.0.0.1 8098');
});

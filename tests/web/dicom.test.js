// DICOM and PNG in the page: the importer module (importer.js) is fetched only when a visitor adds
// such a file, and a dropped file or series makes the very pair mriview-import makes of it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { test } from 'node:test';
import { launch, openPage, repo, sharedSession } from './harness.js';

const session = sharedSession();
const importTool = process.env.MRIVIEW_IMPORT ?? join(repo, 'build/tools/import/mriview-import');
// Scanner files from Debian's python3-pydicom (its test data).
const scannerFiles = '/usr/lib/python3/dist-packages/pydicom/data/test_files';
const series = join(scannerFiles, 'dicomdirtests/98892001/CT5N');

// The pair mriview-import writes of `inputs` with the page's options (no plane for a picture
// without a position): {im2, im3} as Buffers.
function nativePair(inputs, plane, slice) {
  const dir = mkdtempSync(join(tmpdir(), 'mriview-import-'));
  try {
    const options = [...(plane ? ['--plane', plane] : []), '--slice', String(slice)];
    const run = spawnSync(importTool, [...inputs, join(dir, 'OUT'), ...options], { encoding: 'utf8' });
    assert.equal(run.status, 0, `mriview-import ${inputs.map((i) => basename(i)).join(' ')}: ${run.stderr}`);
    return { im2: readFileSync(join(dir, 'OUT.IM2')), im3: readFileSync(join(dir, 'OUT.IM3')) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Drops the files at `paths` on the page as the browser does.
async function drop(page, paths) {
  await page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of list) transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
  }, paths.map((path) => ({ name: basename(path), bytes: [...readFileSync(path)] })));
}

// The pair the page kept of an import, as the browser stores it.
function keptPair(page, name) {
  return page.evaluate((base) => new Promise((resolve, reject) => {
    const opening = indexedDB.open('mriview');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const store = opening.result.transaction('files').objectStore('files');
      const pair = {};
      for (const ext of ['IM2', 'IM3']) {
        const got = store.get(`${base}.${ext}`);
        got.onsuccess = () => {
          pair[ext.toLowerCase()] = [...got.result.bytes];
          if (pair.im2 && pair.im3) resolve(pair);
        };
        got.onerror = () => reject(got.error);
      }
    };
  }), name);
}

// Imports what was dropped through the page's form: the plane and slice it offers, unless told.
async function importDropped(page, name, plane) {
  await page.waitForSelector('#import:not([hidden])');
  if (plane) await page.selectOption('#import-plane', plane);
  const planar = await page.locator('#import-plane').isDisabled();
  const chosen = { plane: planar ? '' : await page.inputValue('#import-plane'),
    slice: Number(await page.inputValue('#import-slice')) };
  await page.fill('#import-name', name);
  await page.click('#import button[type=submit]');
  await page.waitForFunction(() => document.querySelector('#import').hidden ||
    /mriview-import/.test(document.querySelector('#data-message').textContent));
  assert.equal(await page.locator('#import').isHidden(), true, await page.locator('#data-message').innerText());
  return chosen;
}

const cases = [
  { name: 'MRPLAIN', files: [join(scannerFiles, 'MR_small.dcm')] },
  { name: 'MRRLE', files: [join(scannerFiles, 'MR_small_RLE.dcm')] },
  { name: 'MRJLS', files: [join(scannerFiles, 'MR_small_jpeg_ls_lossless.dcm')] },
  { name: 'MRJ2K', files: [join(scannerFiles, 'MR_small_jp2klossless.dcm')] },
  { name: 'CTJPEG', files: [join(scannerFiles, 'JPGExtended.dcm')] },
  // Five axial CT slices, dropped last to first, cut across.
  { name: 'SERIES', files: readdirSync(series).sort().reverse().map((f) => join(series, f)), plane: 'coronal' },
];

test('the first screen fetches no importer; DICOM files, a series and a PNG give mriview-import\'s pairs', async () => {
  const fetched = [];
  const page = await session.browser.context.newPage();
  page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(session.server.url);
  await page.waitForFunction(() => window.mriview?.running);
  assert.deepEqual(fetched.filter((path) => /importer/.test(path)), [], 'the first screen loads no importer');

  // A PNG picture (ImageMagick) and lossless JPEG (DCMTK's encoder), written here.
  const scratch = mkdtempSync(join(tmpdir(), 'mriview-made-'));
  const png = join(scratch, 'gradient.png');
  const jpeg = join(scratch, 'lossless.dcm');
  assert.equal(spawnSync('convert', ['-size', '40x30', 'gradient:white-black', '-depth', '16', png]).status, 0);
  assert.equal(spawnSync('dcmcjpeg', [join(scannerFiles, 'MR_small.dcm'), jpeg]).status, 0);
  const made = [{ name: 'PICTURE', files: [png] }, { name: 'MRJPEG', files: [jpeg] }];
  for (const { name, files, plane } of [...cases, ...made]) {
    await drop(page, files);
    const chosen = await importDropped(page, name, plane);
    const native = nativePair(files, chosen.plane, chosen.slice);
    const kept = await keptPair(page, name);
    assert.ok(Buffer.from(kept.im2).equals(native.im2), `${name}.IM2 is mriview-import's`);
    assert.ok(Buffer.from(kept.im3).equals(native.im3), `${name}.IM3 is mriview-import's`);
  }
  rmSync(scratch, { recursive: true, force: true });
  assert.deepEqual([...new Set(fetched.filter((path) => /importer/.test(path)))].sort(),
    ['/importer.js', '/importer.wasm'], 'the importer is fetched once');
  await page.close();
});

test('DICOM files the importer refuses say why, in the page\'s terms', async () => {
  const page = await openPage(session.browser.context, session.server.url);
  const refused = [
    { files: [join(scannerFiles, 'MR_truncated.dcm')], says: /^MR_truncated\.dcm: \S/ },
    { files: [join(scannerFiles, 'MR_small.dcm'), join(scannerFiles, 'CT_small.dcm')],
      says: /^MR_small\.dcm and 1 more: holds 2 series; add the files of one series at a time$/ },
  ];
  for (const { files, says } of refused) {
    await page.evaluate(() => { document.querySelector('#data-message').textContent = ''; });
    await drop(page, files);
    await page.waitForFunction(() => document.querySelector('#data-message').textContent !== '');
    const message = await page.locator('#data-message').innerText();
    assert.match(message, says);
    assert.doesNotMatch(message, /\/import\//, message);
    assert.equal(await page.locator('#import').isHidden(), true);
  }
  await page.close();
});

test('the offline copy leaves the importer out until it is needed, then keeps it for offline imports', async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser.context, session.server.url);
    const cached = () => page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }));
      }
      const [name] = await caches.keys();
      return (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).filter((p) => /importer/.test(p));
    });
    assert.deepEqual(await cached(), [], 'the install leaves the importer out');
    const file = join(scannerFiles, 'MR_small.dcm');
    await drop(page, [file]);
    await importDropped(page, 'ONLINE');
    assert.deepEqual((await cached()).sort(), ['/importer.js', '/importer.wasm'], 'kept once fetched');

    await browser.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.mriview?.running);
    await drop(page, [file]);
    await importDropped(page, 'OFFLINE');
    assert.deepEqual(await keptPair(page, 'OFFLINE'), await keptPair(page, 'ONLINE'));
  } finally {
    await browser.close();
  }
});

// The page's DICOM import against mriview-import's, in Debian's Chromium (run after
// scripts/build-web.sh and a native build):
//   node bench/web-dicom.mjs [FILE.dcm]      (default: python3-pydicom's MR_small.dcm)
// - one slice imported in the page, from the file added to its pair kept: the first one (the
//   importer module fetched and compiled as well, median of 3 fresh profiles) and the median of
//   the next 5 in each;
// - mriview-import on the same file, the median of 5 runs (a process each, as a person runs it);
// - the importer module's size, plain and gzip-compressed.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, openPage, repo, serve, webRoot } from '../tests/web/harness.js';

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const file = process.argv[2] ?? '/usr/lib/python3/dist-packages/pydicom/data/test_files/MR_small.dcm';
const tool = join(repo, 'build/tools/import/mriview-import');

const scratch = mkdtempSync(join(tmpdir(), 'mriview-bench-'));
const native = [];
for (let i = 0; i < 5; ++i) {
  const start = process.hrtime.bigint();
  const run = spawnSync(tool, [file, join(scratch, 'OUT'), '--force', '-q']);
  native.push(Number(process.hrtime.bigint() - start) / 1e6);
  if (run.status !== 0) throw new Error(`mriview-import: ${run.stderr}`);
}
rmSync(scratch, { recursive: true, force: true });

const server = await serve(webRoot);
const firsts = [];
const laters = [];
for (let run = 0; run < 3; ++run) {
  const browser = await launch();
  const page = await openPage(browser.context, server.url);
  const times = await page.evaluate(async ({ name, bytes }) => {
    const form = document.querySelector('#import');
    const once = async (n) => {
      const start = performance.now();
      await window.mriview.add([new File([new Uint8Array(bytes)], name)]);
      document.querySelector('#import-name').value = `BENCH${n}`;
      form.requestSubmit();
      while (!form.hidden) await new Promise((r) => setTimeout(r, 0));
      return performance.now() - start;
    };
    const all = [];
    for (let n = 0; n < 6; ++n) all.push(await once(n));
    return all;
  }, { name: basename(file), bytes: [...readFileSync(file)] });
  firsts.push(times[0]);
  laters.push(...times.slice(1));
  await browser.close();
}
await server.close();

const size = (name) => {
  const bytes = readFileSync(join(webRoot, name));
  return { plain: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
};
const [js, wasm] = [size('importer.js'), size('importer.wasm')];
const mb = (n) => (n / 1e6).toFixed(2);
const nativeMs = median(native);
const first = median(firsts);
const warm = median(laters);
console.log(`one slice imported in the page: first ${first.toFixed(1)} ms (module fetched and compiled), ` +
            `then ${warm.toFixed(1)} ms; mriview-import ${nativeMs.toFixed(1)} ms: ` +
            `${(first / nativeMs).toFixed(2)}× first, ${(warm / nativeMs).toFixed(2)}× after`);
console.log(`importer module: ${mb(js.plain + wasm.plain)} MB, ${mb(js.gzip + wasm.gzip)} MB gzip ` +
            `(importer.wasm ${mb(wasm.plain)} MB, ${mb(wasm.gzip)} MB gzip)`);

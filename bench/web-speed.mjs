// The web page's figures, in Debian's Chromium (run after scripts/build-web.sh and a native build
// with the benchmarks):
//   node bench/web-speed.mjs
// - composing a frame in WebAssembly (build/web-bench, the page's compositor built alone) against
//   bench_ScreenBench's native composeScreen, same screen;
// - from the start of the page's load to the title screen drawn (median of 5 fresh profiles);
// - what the page loads, gzip-compressed (as a server that compresses would send it);
// - the main thread's busy time while the program waits for a key (the browser's own task
//   timeline), in the main menu and in the window dialog with its blinking cursor.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, openPage, repo, serve, webRoot } from '../tests/web/harness.js';

const benchRoot = join(webRoot, '../web-bench');

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nativeComposeMs() {
  const out = execFileSync(join(repo, 'build/bench/bench_ScreenBench'),
    ['--benchmark_format=json', '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true'],
    { encoding: 'utf8' });
  const runs = JSON.parse(out).benchmarks.filter((b) => b.aggregate_name === 'median');
  const ms = (name) => runs.find((b) => b.run_name === name).real_time / 1000;
  return { full: ms('BM_ComposeFullScreen'), graphics: ms('BM_ComposeGraphicsOnly') };
}

async function busyFraction(page, session, seconds) {
  const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await taskSeconds();
  await page.waitForTimeout(seconds * 1000);
  return (await taskSeconds() - before) / seconds;
}

const server = await serve(webRoot);
const loads = [];
let page;
let browser;
for (let i = 0; i < 5; ++i) {
  await browser?.close();
  browser = await launch();
  page = await openPage(browser.context, server.url);
  await page.waitForFunction(() => window.mriview.firstFrameMs > 0);
  loads.push(await page.evaluate(() => window.mriview.firstFrameMs));
}

const files = await page.evaluate(() => [location.pathname,
  ...performance.getEntriesByType('resource').map((r) => new URL(r.name).pathname)]);
let gzipBytes = 0;
let plainBytes = 0;
for (const path of new Set(files)) {
  const file = join(webRoot, path.endsWith('/') ? `${path}index.html` : path);
  if (!existsSync(file)) continue;
  const bytes = readFileSync(file);
  plainBytes += bytes.length;
  gzipBytes += gzipSync(bytes, { level: 9 }).length;
}

const benchServer = await serve(benchRoot);
const benchPage = await browser.context.newPage();
await benchPage.goto(benchServer.url);
await benchPage.waitForFunction(() => window.bench);
const composeMs = (text) => benchPage.evaluate((full) => [1, 2, 3, 4, 5]
  .map(() => window.bench._mv_bench_compose(100, full ? 1 : 0)), text);
const web = { full: median(await composeMs(true)), graphics: median(await composeMs(false)) };
await benchPage.close();
await benchServer.close();
const native = nativeComposeMs();

const session = await page.context().newCDPSession(page);
await session.send('Performance.enable');
await page.waitForTimeout(1000);
const menuBusy = await busyFraction(page, session, 5);
await page.locator('#screen').click();
await page.keyboard.press('Control+F10');
for (const key of ['ArrowDown', 'ArrowDown', 'Enter', 'Home']) await page.keyboard.press(key);
await page.waitForTimeout(1000);
const dialogBusy = await busyFraction(page, session, 5);

const pct = (f) => `${(100 * f).toFixed(2)} %`;
console.log(`compose, full screen: ${web.full.toFixed(3)} ms in WebAssembly, ${native.full.toFixed(3)} ms native: ` +
  `${(web.full / native.full).toFixed(2)}x`);
console.log(`compose, graphics only: ${web.graphics.toFixed(3)} ms in WebAssembly, ${native.graphics.toFixed(3)} ms ` +
  `native: ${(web.graphics / native.graphics).toFixed(2)}x`);
console.log(`load to title screen: ${median(loads).toFixed(0)} ms (median of ${loads.join(', ')})`);
console.log(`loaded: ${new Set(files).size} files, ${(plainBytes / 1e6).toFixed(2)} MB, ` +
  `${(gzipBytes / 1e6).toFixed(2)} MB gzip`);
console.log(`main thread busy while waiting: ${pct(menuBusy)} in the main menu, ${pct(dialogBusy)} ` +
  'in the window dialog (blinking cursor)');
await browser.close();
await server.close();

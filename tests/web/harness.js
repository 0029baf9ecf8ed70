// What the web page's tests share: the page served from build/web on 127.0.0.1, Debian's
// Chromium driven by playwright-core, and the native program for the same screens.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const repo = resolve(import.meta.dirname, '../..');
export const webRoot = process.env.MRIVIEW_WEB_DIR ?? join(repo, 'build/web');
export const nativeProgram = process.env.MRIVIEW_NATIVE ?? join(repo, 'build/src/frontend/mriview');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// A static server of `root` on 127.0.0.1 (any free port), with /native/ serving `native` (the
// native program's outputs); resolves with {url, close()}.
export function serve(root, native) {
  const server = createServer((request, response) => {
    let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    let base = root;
    if (native && path.startsWith('/native/')) {
      base = native;
      path = path.slice('/native'.length);
    }
    const file = join(base, path.endsWith('/') ? `${path}index.html` : path);
    if (!file.startsWith(base)) return response.writeHead(403).end();
    try {
      if (!statSync(file).isFile()) throw new Error('not a file');
      response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((closed) => server.close(closed)),
  })));
}

function systemChromium() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// A fresh browser profile each time, so nothing is kept between tests; `options` are the
// context's own (a viewport, a device pixel ratio, touch, a colour scheme).
export async function launch(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'mriview-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: systemChromium(),
    headless: true,
    timezoneId: 'UTC',
    viewport: { width: 1400, height: 1000 },
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    ...options,
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page and waits until the program runs.
export async function openPage(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(url);
  await page.waitForFunction(() => window.mriview?.running);
  return page;
}

// The menu item under the bar (1-4): the one whose row in the panel is shown reversed.
export async function menuBar(page) {
  const dump = JSON.parse(await page.evaluate(() => window.mriview.dump()));
  for (let item = 1; item <= 4; ++item) {
    if (dump.text.attributes[(item + 1) * 80 + 64] & 0x04) return item;
  }
  return 0;
}

// Waits until the text screen holds `text`.
export function screenShows(page, text) {
  return page.waitForFunction((wanted) => window.mriview.screenText.includes(wanted), text);
}

// Runs `script` through the native headless program in a fresh folder (drive A: is the page's own
// folder, so both see the same sample files); resolves with {status, dir}.
export function runNative(script, extraArgs = []) {
  const dir = mkdtempSync(join(tmpdir(), 'mriview-native-'));
  writeFileSync(join(dir, 'script.txt'), script);
  const run = spawnSync(nativeProgram, ['--headless', '--drive', `A=${webRoot}`, '--script', 'script.txt',
    ...extraArgs], { cwd: dir, env: { ...process.env, TZ: 'UTC' }, encoding: 'utf8' });
  if (run.error) throw run.error;
  return { status: run.status, dir, stderr: run.stderr };
}

// Helpers the tests use inside the page: decode(url or blob) gives a PNG's {width, height, rgba}
// without colour conversion; differing(a, b) counts the pixels of two such pictures that differ
// (all of them when the sizes do).
export async function addPictureHelpers(page) {
  await page.evaluate(() => {
    window.decode = async (source) => {
      const blob = source instanceof Blob ? source : await (await fetch(source)).blob();
      const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return { width: bitmap.width, height: bitmap.height,
        rgba: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    window.differing = (a, b) => {
      if (a.width !== b.width || a.height !== b.height) return a.width * a.height || 1;
      let count = 0;
      for (let i = 0; i < a.rgba.length; i += 4) {
        if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2]) ++count;
      }
      return count;
    };
  });
}

// What the tests of one file share: the page's server and a browser, and, given a script, that
// script's native run (its folder served under /native/). Made before the tests, gone after.
export function sharedSession({ nativeScript, nativeArgs, browser } = {}) {
  const session = {};
  before(async () => {
    if (nativeScript !== undefined) session.native = runNative(nativeScript, nativeArgs);
    session.server = await serve(webRoot, session.native?.dir);
    session.browser = await launch(browser);
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
    if (session.native) rmSync(session.native.dir, { recursive: true, force: true });
  });
  return session;
}

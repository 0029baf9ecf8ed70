// Runs the page's tests two files at a time (two browsers at most), on Node.js 18 as on later ones.
import { readdirSync } from 'node:fs';
import { run } from 'node:test';
import { tap } from 'node:test/reporters';

const files = readdirSync('.').filter((name) => name.endsWith('.test.js')).sort();
run({ files, concurrency: 2 })
  .on('test:fail', () => { process.exitCode = 1; })
  .compose(tap)
  .pipe(process.stdout);

// DICOM files and PNG pictures: the importer with DCMTK, OpenJPEG and libpng is a module of its own
// (importer.js), fetched the first time a visitor adds such a file, so that the first screen does
// not carry it. It answers the same calls as the program's importer over files of its own.
import { dataFolder } from './drive.js';

const inputFolder = '/import';
let loading = null;

const startsWith = (bytes, at, text) =>
  bytes.length >= at + text.length && [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));

// A DICOM file (its 'DICM' after the preamble, or a .dcm without one) or a PNG picture.
export async function needsImporter(file) {
  const bytes = new Uint8Array(await file.slice(0, 132).arrayBuffer());
  return startsWith(bytes, 128, 'DICM') || startsWith(bytes, 0, '\x89PNG\r\n\x1a\n') || /\.dcm$/i.test(file.name);
}

export function importerModule() {
  loading ??= import('./importer.js').then((created) => created.default()).catch((error) => {
    loading = null;
    throw new Error(`the page's DICOM and PNG importer could not be loaded (${error.message})`);
  });
  return loading;
}

// The importer's advice in the page's terms: the page takes one series at a time.
export function inPageWords(text) {
  return text.replace('choose one with --series N', 'add the files of one series at a time');
}

// Puts the files into the importer's own folder: the path it reads, one file's or, for a series,
// the folder of them all.
export async function placeInputs(module, files) {
  clearInputs(module);
  const folder = files.length > 1 ? `${inputFolder}/series` : inputFolder;
  module.FS.mkdirTree(folder);
  const taken = new Set();
  for (const [i, file] of files.entries()) {
    // Files of two dropped folders may share a name.
    const name = taken.has(file.name) ? `${i}-${file.name}` : file.name;
    taken.add(name);
    module.FS.writeFile(`${folder}/${name}`, new Uint8Array(await file.arrayBuffer()));
  }
  return files.length > 1 ? folder : `${folder}/${files[0].name}`;
}

// Empties the importer's folders: the inputs, and the pair it wrote, which the page keeps itself.
export function clearInputs(module) {
  const remove = (path) => {
    for (const name of module.FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const child = `${path}/${name}`;
      if (module.FS.isDir(module.FS.stat(child).mode)) {
        remove(child);
        module.FS.rmdir(child);
      } else {
        module.FS.unlink(child);
      }
    }
  };
  for (const folder of [inputFolder, dataFolder]) {
    module.FS.mkdirTree(folder);
    remove(folder);
  }
}

// The files of a drop, with those in dropped folders (a series as a scanner writes it).
export async function droppedFiles(transfer) {
  const entries = [...transfer.items].map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
  if (!entries.some((entry) => entry.isDirectory)) return [...transfer.files];
  const files = [];
  const walk = async (entry) => {
    if (entry.isFile) {
      files.push(await new Promise((resolve, reject) => entry.file(resolve, reject)));
      return;
    }
    const reader = entry.createReader();
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (!batch.length) break;
      for (const child of batch) await walk(child);
    }
  };
  for (const entry of entries) await walk(entry);
  return files;
}

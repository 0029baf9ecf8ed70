// The person's own data: slice files chosen or dropped on the page, NIfTI volumes, DICOM files and
// PNG pictures turned into a pair by the importer (the same code as mriview-import) with a choice
// of plane and slice.
import { clearInputs, importerModule, inPageWords, needsImporter, placeInputs } from './dicom.js';
import { dataFolder, sliceFileBytes } from './drive.js';

const volumePath = '/import/volume.nii';
const imageCandidate = '/import/disk.img';
// The largest disk image the page keeps: PC-98 hard disks of the time held far less.
const largestImage = 256 * 1024 * 1024;
const planes = ['axial', 'coronal', 'sagittal'];

// Calls a program entry that answers through a text buffer: {status, text}. Strings go in as
// UTF-8 copies. The entry is called as it is, not through ccall, which takes any call made while
// the program sleeps for one that went to sleep itself.
function callWithText(module, name, args) {
  const bytes = 1024;
  const held = [];
  const place = (arg) => {
    if (typeof arg !== 'string') return arg;
    const size = module.lengthBytesUTF8(arg) + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(arg, pointer, size);
    held.push(pointer);
    return pointer;
  };
  const buffer = module._malloc(bytes);
  held.push(buffer);
  try {
    const status = module[`_${name}`](...args.map(place), buffer, bytes);
    return { status, text: module.UTF8ToString(buffer) };
  } finally {
    held.forEach((pointer) => module._free(pointer));
  }
}

// The file selector lists this many entries of a folder and no more.
export const listingLimit = 300;

// A visitor's file refused, with what it is and what to do: the message names the file.
class Refusal extends Error {}

function bytesText(count) {
  return `${count.toLocaleString('en')} byte${count === 1 ? '' : 's'}`;
}

async function gunzip(file, bytes) {
  try {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  } catch {
    throw new Refusal(`${file.name}: the file is damaged or cut short (its gzip data does not unpack); ` +
                      'copy or export it again and add the new copy');
  }
}

// Refuses what is not a NIfTI volume before the importer sees it, in the page's words.
function checkNifti(file, bytes) {
  if (bytes.length < 348) {
    throw new Refusal(`${file.name}: ${bytesText(bytes.length)}, too short for a NIfTI volume ` +
                      '(its header alone is 348 bytes); the file is cut short or is something else');
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const headerSize = [view.getInt32(0, true), view.getInt32(0, false)];
  if (!headerSize.includes(348) && !headerSize.includes(540)) {
    const gzipped = /\.gz$/i.test(file.name) ? ', unpacked,' : '';
    throw new Refusal(`${file.name}${gzipped} does not begin as a NIfTI volume does: it is another kind of file ` +
                      '(or a damaged one); add a NIfTI-1 or NIfTI-2 volume (.nii, .nii.gz)');
  }
}

// A DOS base name offered for an imported volume: its file name's letters and digits, 8 at most.
function suggestedName(fileName) {
  const base = fileName.split('.')[0].toUpperCase().replace(/[^A-Z0-9_-]/g, '');
  return base.slice(0, 8) || 'VOLUME';
}

// What a batch of files came to, summed up when it is long: each kind of result with its first
// few names and the count of the rest.
function summary(results) {
  const added = results.filter((r) => r.added).map((r) => r.added);
  const others = results.filter((r) => r.text).map((r) => r.text);
  const lines = [];
  if (added.length) {
    const shown = added.slice(0, 6).join(', ');
    const rest = added.length > 6 ? ` and ${added.length - 6} more` : '';
    lines.push(added.length === 1 ? `${shown} added in A:\\MRIDATA\\`
                                  : `${added.length} files added in A:\\MRIDATA\\: ${shown}${rest}`);
  }
  lines.push(...others.slice(0, 8));
  if (others.length > 8) lines.push(`… and ${others.length - 8} more of these`);
  return lines.join('\n');
}

export class PersonalData {
  #module;
  #drive;
  #ui;
  #volume = null;  // {name, counts}
  #replacing = '';  // the import name the visitor was told is taken: a second Import replaces it

  // ui: the elements of the data panel (index.html).
  constructor(module, drive, ui) {
    this.#module = module;
    this.#drive = drive;
    this.#ui = ui;
    ui.chooser.addEventListener('change', () => this.add([...ui.chooser.files]).then(() => { ui.chooser.value = ''; }));
    ui.form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.#import();
    });
    ui.cancel.addEventListener('click', () => this.#closeImport());
    ui.plane.addEventListener('change', () => this.#planeChosen());
    ui.name.addEventListener('input', () => { this.#replacing = ''; });
    this.#module.FS.mkdirTree('/import');
    this.list();
    const unloaded = drive.unloaded.map(({ name, size }) => `${name}: ${bytesText(size)}, not a slice file ` +
      `(${bytesText(sliceFileBytes)}); kept from an earlier visit but not put in A:\\MRIDATA\\: remove it`);
    if (unloaded.length) this.#say(unloaded.join('\n'));
  }

  // Files chosen or dropped: pairs go in (.IM2 before its .IM3), a volume opens the import form.
  async add(files) {
    const ordered = [...files].sort((a, b) => /\.im3$/i.test(a.name) - /\.im3$/i.test(b.name));
    const results = [];
    const refusedSlices = new Set();  // DOS base names whose .IM2 was refused for the listing limit
    const importable = [];  // DICOM files (one series) and PNG pictures, for the importer module
    for (const file of ordered) {
      if (await needsImporter(file)) {
        importable.push(file);
        continue;
      }
      try {
        results.push(await this.#addOne(file, refusedSlices));
      } catch (error) {
        results.push({ text: error instanceof Refusal ? error.message : `${file.name}: ${error.message}` });
      }
    }
    if (importable.length) results.push({ text: await this.#openImportable(importable).catch((error) => error.message) });
    this.#say(summary(results));
    this.list();
  }

  get #slices() {
    return this.#drive.names.filter((name) => name.endsWith('.IM2')).length;
  }

  async #addOne(file, refusedSlices) {
    const lower = file.name.toLowerCase();
    if (lower.endsWith('.nii') || lower.endsWith('.nii.gz')) return { text: await this.#openVolume(file) };
    if (!lower.endsWith('.im2') && !lower.endsWith('.im3')) {
      const image = await this.#diskImage(file);
      if (image) return image;
      return { text: `${file.name}: not a slice file (.IM2, .IM3), a NIfTI volume (.nii, .nii.gz), a DICOM file ` +
                     'or a PNG picture' };
    }
    const dos = callWithText(this.#module, 'mv_dos_name', [file.name]);
    if (!dos.status) {
      return { text: `${file.name}: not an MS-DOS name (at most 8 letters or digits, a dot, 3 more; ` +
                     'no blanks); rename it and add it again' };
    }
    if (file.size !== sliceFileBytes) {
      return { text: `${file.name}: ${bytesText(file.size)}, not a slice file, which is ` +
                     `${bytesText(sliceFileBytes)} (half of a 256 × 256 slice); not added` };
    }
    if (this.#drive.isSample(dos.text)) return { text: `${dos.text}: a sample slice has that name; rename yours` };
    const base = dos.text.replace(/\.IM[23]$/, '');
    const replaced = this.#drive.has(dos.text);
    if (!replaced && (dos.text.endsWith('.IM2') ? this.#slices >= listingLimit : refusedSlices.has(base))) {
      refusedSlices.add(base);
      return { text: `${dos.text}: not added: A:\\MRIDATA\\ holds ${this.#slices} slices, as many as the file ` +
                     `selector can list (${listingLimit}); remove some of yours first` };
    }
    await this.#drive.save(dos.text, new Uint8Array(await file.arrayBuffer()));
    return replaced ? { text: `${dos.text} replaced in A:\\MRIDATA\\` } : { added: dos.text };
  }

  // A PC-98 disk image, told by its contents as the drives read it, becomes drive B:.
  async #diskImage(file) {
    if (file.size < 4096 || file.size > largestImage) return null;
    const bytes = new Uint8Array(await file.arrayBuffer());
    this.#module.FS.writeFile(imageCandidate, bytes);
    const answer = callWithText(this.#module, 'mv_disk_image', [imageCandidate]);
    this.#module.FS.unlink(imageCandidate);
    if (answer.status) return null;
    const replaced = this.#drive.image;
    await this.#drive.saveImage(file.name, bytes);
    return { text: `${file.name}: a PC-98 disk image (${answer.text}), drive B: from the next start ` +
                   `(Start again, or reload the page)${replaced ? `, in place of ${replaced.file}` : ''}` };
  }

  async #openVolume(file) {
    let bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes[0] === 0x1F && bytes[1] === 0x8B) bytes = await gunzip(file, bytes);
    checkNifti(file, bytes);
    this.#module.FS.writeFile(volumePath, bytes);
    return this.#chooseSlice(this.#module, volumePath, file.name);
  }

  async #openImportable(files) {
    const module = await importerModule();
    const name = files.length > 1 ? `${files[0].name} and ${files.length - 1} more` : files[0].name;
    return this.#chooseSlice(module, await placeInputs(module, files), name);
  }

  // The volume at `path` in `module` (the program, or the importer module) offered slice by slice.
  #chooseSlice(module, path, name) {
    const counts = module._malloc(16);
    try {
      const answer = callWithText(module, 'mv_volume_slices', [path, counts]);
      if (answer.status) return `${name}: ${inPageWords(this.#inVisitorsWords(answer.text, path, name))}`;
      const [axial, coronal, sagittal, planar] = module.HEAP32.subarray(counts >> 2, (counts >> 2) + 4);
      this.#volume = { name, module, path, counts: [axial, coronal, sagittal], planar: planar === 1 };
    } finally {
      module._free(counts);
    }
    const [axial, coronal, sagittal] = this.#volume.counts;
    // A picture without a position has no planes: the importer takes it as it is.
    this.#ui.plane.disabled = this.#volume.planar;
    const pictures = axial === 1 ? 'one picture' : `${axial} pictures`;
    this.#ui.volume.textContent = this.#volume.planar ? `${name}: ${pictures} without a position. Choose one:`
      : `${name}: ${axial} axial, ${coronal} coronal and ${sagittal} sagittal slices. Choose one:`;
    this.#ui.name.value = suggestedName(name);
    this.#replacing = '';
    this.#ui.form.hidden = false;
    this.#planeChosen();
    return `${name}: choose ${this.#volume.planar ? '' : 'a plane, '}a slice and a name below, then Import`;
  }

  // The importer's words about the page's own copy of the file (at `path`), about the visitor's
  // file instead.
  #inVisitorsWords(text, path, fileName) {
    return text.replaceAll(`${path}: `, '').replaceAll(`${path}/`, '').replaceAll(path, fileName)
      .replaceAll(`${dataFolder}/`, 'A:\\MRIDATA\\').trim();
  }

  #planeChosen() {
    const count = this.#volume.counts[planes.indexOf(this.#ui.plane.value)];
    this.#ui.slice.max = count - 1;
    this.#ui.slice.value = Math.floor(count / 2);
  }

  async #import() {
    const name = this.#ui.name.value.trim().toUpperCase();
    const files = [`${name}.IM2`, `${name}.IM3`];
    if (files.some((file) => this.#drive.isSample(file))) {
      this.#say(`${name}: a sample slice has that name; choose another`);
      return;
    }
    const taken = files.some((file) => this.#drive.has(file));
    if (taken && this.#replacing !== name) {
      this.#replacing = name;
      this.#say(`${name} is already in A:\\MRIDATA\\: Import again to replace it, or choose another name`);
      return;
    }
    const { module, path, planar } = this.#volume;
    const answer = callWithText(module, 'mv_import',
                                [path, planar ? '' : this.#ui.plane.value, Number(this.#ui.slice.value), name, taken ? 1 : 0]);
    this.#say(this.#inVisitorsWords(answer.text, path, this.#volume.name));
    if (answer.status) return;
    for (const file of files) await this.#drive.keepWritten(file, module.FS);
    this.#closeImport();
    this.list();
  }

  #closeImport() {
    this.#ui.form.hidden = true;
    if (this.#volume && this.#volume.module !== this.#module) clearInputs(this.#volume.module);
    this.#volume = null;
    this.#replacing = '';
    this.#module.FS.writeFile(volumePath, new Uint8Array());
  }

  list() {
    const mine = [...this.#drive.mine, ...this.#drive.unloaded.map(({ name }) => name)];
    const items = mine.map((name) => {
      const item = document.createElement('li');
      const button = Object.assign(document.createElement('button'), { type: 'button', textContent: 'Remove' });
      button.setAttribute('aria-label', `Remove ${name}`);
      button.addEventListener('click', async () => {
        await this.#drive.remove(name);
        this.#say(`${name} removed`);
        this.list();
      });
      item.append(`${name} `, button);
      return item;
    });
    const image = this.#drive.image;
    if (image) {
      const item = document.createElement('li');
      const button = Object.assign(document.createElement('button'), { type: 'button', textContent: 'Remove' });
      button.setAttribute('aria-label', `Remove the disk image ${image.file}`);
      button.addEventListener('click', async () => {
        await this.#drive.removeImage();
        this.#say(`${image.file} removed: no drive B: from the next start`);
        this.list();
      });
      item.append(`B: ${image.file} `, button);
      items.push(item);
    }
    this.#ui.list.replaceChildren(...items);
    this.#ui.count.textContent = mine.length ? `${mine.length} file${mine.length === 1 ? '' : 's'} of yours` : '';
  }

  #say(text) {
    this.#ui.message.textContent = text;
  }
}

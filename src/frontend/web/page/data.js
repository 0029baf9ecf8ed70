// The person's own data: slice files chosen or dropped on the page, NIfTI volumes turned into a
// pair by the importer (the same code as mriview-import) with a choice of plane and slice.
import { dataFolder } from './drive.js';
import { clearInputs, importerModule, inPageWords, mirrorPair, needsImporter, placeInputs } from './dicom.js';

const volumePath = '/import/volume.nii';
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

async function gunzip(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// A DOS base name offered for an imported volume: its file name's letters and digits, 8 at most.
function suggestedName(fileName) {
  const base = fileName.split('.')[0].toUpperCase().replace(/[^A-Z0-9_-]/g, '');
  return base.slice(0, 8) || 'VOLUME';
}

export class PersonalData {
  #module;
  #drive;
  #ui;
  #volume = null;  // {name, counts}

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
    this.#module.FS.mkdirTree('/import');
    this.list();
  }

  // Files chosen or dropped: pairs go in, a volume opens the import form.
  async add(files) {
    const messages = [];
    const importable = [];  // DICOM files (one series) and PNG pictures, for the importer module
    for (const file of files) {
      if (await needsImporter(file)) {
        importable.push(file);
        continue;
      }
      try {
        messages.push(await this.#addOne(file));
      } catch (error) {
        messages.push(`${file.name}: ${error.message}`);
      }
    }
    if (importable.length) messages.push(await this.#openImportable(importable).catch((error) => error.message));
    this.#say(messages.filter(Boolean).join('\n'));
    this.list();
  }

  async #addOne(file) {
    const lower = file.name.toLowerCase();
    if (lower.endsWith('.nii') || lower.endsWith('.nii.gz')) return this.#openVolume(file);
    if (!lower.endsWith('.im2') && !lower.endsWith('.im3')) {
      return `${file.name}: not a slice file (.IM2, .IM3) or a NIfTI volume (.nii, .nii.gz)`;
    }
    const dos = callWithText(this.#module, 'mv_dos_name', [file.name]);
    if (!dos.status) {
      return `${file.name}: not an MS-DOS name (at most 8 letters or digits, a dot, 3 more; ` +
             'no blanks); rename it and add it again';
    }
    if (this.#drive.isSample(dos.text)) return `${dos.text}: a sample slice has that name; rename yours`;
    const replaced = this.#drive.has(dos.text);
    await this.#drive.save(dos.text, new Uint8Array(await file.arrayBuffer()));
    return `${dos.text} ${replaced ? 'replaced' : 'added'} in A:\\MRIDATA\\`;
  }

  async #openVolume(file) {
    let bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes[0] === 0x1F && bytes[1] === 0x8B) bytes = await gunzip(bytes);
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
      if (answer.status) return `${name}: ${inPageWords(answer.text.replaceAll(`${path}: `, ''))}`;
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
    this.#ui.form.hidden = false;
    this.#planeChosen();
    return '';
  }

  #planeChosen() {
    const count = this.#volume.counts[planes.indexOf(this.#ui.plane.value)];
    this.#ui.slice.max = count - 1;
    this.#ui.slice.value = Math.floor(count / 2);
  }

  async #import() {
    const name = this.#ui.name.value.trim().toUpperCase();
    const { module, path } = this.#volume;
    if (module !== this.#module) mirrorPair(module, this.#drive, this.#module.FS, name);
    const plane = this.#volume.planar ? '' : this.#ui.plane.value;
    const answer = callWithText(module, 'mv_import', [path, plane, Number(this.#ui.slice.value), name]);
    this.#say(answer.text.replaceAll(`${dataFolder}/`, 'A:\\MRIDATA\\').trim());
    if (answer.status) return;
    await this.#drive.keepWritten(`${name}.IM2`, module.FS);
    await this.#drive.keepWritten(`${name}.IM3`, module.FS);
    this.#closeImport();
    this.list();
  }

  #closeImport() {
    this.#ui.form.hidden = true;
    if (this.#volume && this.#volume.module !== this.#module) clearInputs(this.#volume.module);
    this.#volume = null;
    this.#module.FS.writeFile(volumePath, new Uint8Array());
  }

  list() {
    const items = this.#drive.mine.map((name) => {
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
    this.#ui.list.replaceChildren(...items);
  }

  #say(text) {
    this.#ui.message.textContent = text;
  }
}

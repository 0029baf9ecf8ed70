// The person's own data: slice files chosen or dropped on the page, NIfTI volumes turned into a
// pair by the importer (the same code as mriview-import) with a choice of plane and slice.
import { dataFolder } from './drive.js';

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
    for (const file of files) {
      try {
        messages.push(await this.#addOne(file));
      } catch (error) {
        messages.push(`${file.name}: ${error.message}`);
      }
    }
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
    const counts = this.#module._malloc(12);
    try {
      const answer = callWithText(this.#module, 'mv_volume_slices', [volumePath, counts]);
      if (answer.status) return `${file.name}: ${answer.text}`;
      this.#volume = { name: file.name, counts: [...this.#module.HEAP32.subarray(counts >> 2, (counts >> 2) + 3)] };
    } finally {
      this.#module._free(counts);
    }
    const [axial, coronal, sagittal] = this.#volume.counts;
    this.#ui.volume.textContent =
      `${file.name}: ${axial} axial, ${coronal} coronal and ${sagittal} sagittal slices. Choose one:`;
    this.#ui.name.value = suggestedName(file.name);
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
    const answer = callWithText(this.#module, 'mv_import',
                                [volumePath, this.#ui.plane.value, Number(this.#ui.slice.value), name]);
    this.#say(answer.text.replaceAll(`${dataFolder}/`, 'A:\\MRIDATA\\').trim());
    if (answer.status) return;
    await this.#drive.keepWritten(`${name}.IM2`);
    await this.#drive.keepWritten(`${name}.IM3`);
    this.#closeImport();
    this.list();
  }

  #closeImport() {
    this.#ui.form.hidden = true;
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

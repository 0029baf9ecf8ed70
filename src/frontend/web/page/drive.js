// Drive A: in the browser. The sample data comes with the page (MRIDATA/index.json lists it);
// the person's own pairs go into A:\MRIDATA\ under their DOS names and are kept in IndexedDB,
// so they are there again after a reload, until removed.

export const dataFolder = '/drive/MRIDATA';
// A dropped disk image is drive B: from the next start; kept under this name beside the pairs.
export const imagePath = '/disk/B.img';
const imageKey = 'B:';
// A slice file's size: half of a slice of 256 × 256 16-bit samples.
export const sliceFileBytes = 65536;
const databaseName = 'mriview';
const storeName = 'files';

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

// The person's files: {name, bytes (Uint8Array), mtime (ms)} by name.
class SavedFiles {
  #database;

  static async open() {
    const opening = indexedDB.open(databaseName, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(storeName, { keyPath: 'name' });
    const saved = new SavedFiles();
    saved.#database = await request(opening);
    return saved;
  }

  #store(mode) {
    return this.#database.transaction(storeName, mode).objectStore(storeName);
  }

  all() {
    return request(this.#store('readonly').getAll());
  }

  put(file) {
    return request(this.#store('readwrite').put(file));
  }

  remove(name) {
    return request(this.#store('readwrite').delete(name));
  }
}

export class Drive {
  #fs;
  #saved = null;
  #samples = new Set();
  #mine = new Map();  // name → mtime
  #unloaded = new Map();  // name → size: kept from a visit before sizes were checked, not a slice
  #image = null;  // {file, size}: the disk image that is drive B:

  constructor(fs) {
    this.#fs = fs;
    fs.mkdirTree(dataFolder);
    fs.mkdirTree(imagePath.slice(0, imagePath.lastIndexOf('/')));
  }

  // The disk image that is drive B: ({file, size}), or null.
  get image() {
    return this.#image;
  }

  async saveImage(file, bytes) {
    this.#fs.writeFile(imagePath, bytes);
    this.#image = { file, size: bytes.length };
    if (this.#saved) await this.#saved.put({ name: imageKey, file, bytes, mtime: Date.now() });
  }

  async removeImage() {
    if (!this.#image) return;
    this.#fs.unlink(imagePath);
    this.#image = null;
    if (this.#saved) await this.#saved.remove(imageKey);
  }

  // Names of the person's files, sorted.
  get mine() {
    return [...this.#mine.keys()].sort();
  }

  // Every name in A:\MRIDATA\: the samples' and the person's.
  get names() {
    return [...this.#samples, ...this.#mine.keys()];
  }

  isSample(name) {
    return this.#samples.has(name);
  }

  has(name) {
    return this.#samples.has(name) || this.#mine.has(name);
  }

  async loadSamples(baseUrl) {
    const index = await (await fetch(new URL('MRIDATA/index.json', baseUrl))).json();
    await Promise.all(index.map(async ({ name, mtime }) => {
      const response = await fetch(new URL(`MRIDATA/${name}`, baseUrl));
      if (!response.ok) throw new Error(`MRIDATA/${name}: ${response.status} ${response.statusText}`);
      this.#write(name, new Uint8Array(await response.arrayBuffer()), mtime);
      this.#samples.add(name);
    }));
  }

  // False when the browser keeps nothing (IndexedDB refused, as in some private windows).
  async loadSaved() {
    try {
      this.#saved = await SavedFiles.open();
    } catch {
      return false;
    }
    for (const { name, bytes, mtime, file } of await this.#saved.all()) {
      if (name === imageKey) {
        this.#fs.writeFile(imagePath, bytes);
        this.#image = { file, size: bytes.length };
        continue;
      }
      if (bytes.length !== sliceFileBytes) {
        this.#unloaded.set(name, bytes.length);
        continue;
      }
      this.#write(name, bytes, mtime);
      this.#mine.set(name, mtime);
    }
    return true;
  }

  // The kept files not put on the drive, for the person to remove: {name, size}.
  get unloaded() {
    return [...this.#unloaded].map(([name, size]) => ({ name, size }));
  }

  // Adds or replaces one of the person's files; `name` is already a valid DOS name.
  async save(name, bytes) {
    const mtime = Date.now();
    this.#write(name, bytes, mtime);
    this.#mine.set(name, mtime);
    if (this.#saved) await this.#saved.put({ name, bytes, mtime });
  }

  // A file the importer wrote into the data folder (the program's, or the importer module's `fs`),
  // kept like one the person added.
  async keepWritten(name, fs = this.#fs) {
    await this.save(name, fs.readFile(`${dataFolder}/${name}`));
  }

  async remove(name) {
    if (this.#unloaded.delete(name)) return this.#saved.remove(name);
    if (!this.#mine.has(name)) return;
    this.#fs.unlink(`${dataFolder}/${name}`);
    this.#mine.delete(name);
    if (this.#saved) await this.#saved.remove(name);
  }

  #write(name, bytes, mtime) {
    const path = `${dataFolder}/${name}`;
    this.#fs.writeFile(path, bytes);
    this.#fs.utime(path, mtime, mtime);
  }
}

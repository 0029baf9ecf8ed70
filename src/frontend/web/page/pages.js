// The printer's pages: each one the printer finishes becomes a PNG (black dots on white, one
// pixel per dot) shown beside the screen with a download link, numbered page-0001.png on; the
// newest is also told under the screen, where the eyes are.

function pageCanvas(ink, width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const image = new ImageData(width, height);
  const pixels = new Uint32Array(image.data.buffer);
  for (let i = 0; i < ink.length; ++i) pixels[i] = ink[i] ? 0xFF000000 : 0xFFFFFFFF;
  canvas.getContext('2d').putImageData(image, 0, 0);
  return canvas;
}

export class PrintedPages {
  #list;
  #empty;
  #number = 0;
  #pages = [];

  #notice;

  constructor(list, empty, notice) {
    this.#list = list;
    this.#empty = empty;
    this.#notice = notice;
  }

  // Every page so far: {name, blob}.
  get pages() {
    return this.#pages;
  }

  async add(ink, width, height) {
    const name = `page-${String(++this.#number).padStart(4, '0')}.png`;
    const entry = { name, blob: null };
    this.#pages.push(entry);
    const canvas = pageCanvas(ink, width, height);
    entry.blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
    const url = URL.createObjectURL(entry.blob);
    const item = document.createElement('li');
    const image = Object.assign(document.createElement('img'), { src: url, alt: `Printed ${name}` });
    const link = Object.assign(document.createElement('a'), { href: url, download: name, textContent: name });
    item.append(image, link);
    this.#list.append(item);
    this.#empty.hidden = true;
    const latest = Object.assign(document.createElement('a'), { href: url, download: name, textContent: `download ${name}` });
    this.#notice.replaceChildren(`Printed ${name}: `, latest, ' (all pages are listed under “Printed pages”)');
  }
}

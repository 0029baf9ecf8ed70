// The 640 × 400 screen in a canvas. The canvas holds as many pixels as the device pixels it covers,
// starts on a whole device pixel, and the page draws the picture into it itself, nearest
// neighbour, so that no browser scaling (nor a fractional device pixel ratio) can move a row. Two scales: "whole pixels" (every PC-98
// pixel the same whole number of device pixels) and "fit" (the largest picture the room allows,
// pixels of uneven size). The choice is remembered for the page and for full screen apart; full
// screen and small touch screens fit unless told otherwise.

// CSS pixels kept under the screen for the controls and a line of message.
const underScreen = 110;

const storageKey = (full) => `mriview.scale${full ? '.fullscreen' : ''}`;

function remembered(full) {
  try {
    return localStorage.getItem(storageKey(full));
  } catch {
    return null;
  }
}

export class Screen {
  #canvas;
  #context;
  #frame;
  #source = document.createElement('canvas');  // the picture as the program gave it
  #sourceContext;
  #device = null;   // {width, height}: the device pixels the canvas covers
  #picture = null;  // {width, height}: the device pixels of the picture in it
  #mode = 'whole';
  #onScale;

  // onScale(mode): the page shows the scale in use ('whole' or 'fit').
  constructor(canvas, frame, onScale = () => {}) {
    this.#canvas = canvas;
    this.#context = canvas.getContext('2d', { alpha: false });
    this.#frame = frame;
    this.#onScale = onScale;
    this.#source.width = canvas.width;
    this.#source.height = canvas.height;
    this.#sourceContext = this.#source.getContext('2d', { alpha: false });
    new ResizeObserver(() => this.fit()).observe(frame.parentElement);
    document.addEventListener('fullscreenchange', () => this.fit());
    window.addEventListener('resize', () => this.fit());
    this.fit();
  }

  get canvas() {
    return this.#canvas;
  }

  get full() {
    return document.fullscreenElement === this.#frame;
  }

  // The scale in use: the one chosen, else fit in full screen and on a small touch screen.
  get scale() {
    const chosen = remembered(this.full);
    if (chosen === 'whole' || chosen === 'fit') return chosen;
    return this.full || matchMedia('(pointer: coarse) and (max-width: 900px)').matches ? 'fit' : 'whole';
  }

  set scale(mode) {
    try {
      localStorage.setItem(storageKey(this.full), mode);
    } catch {
      // A browser that keeps nothing keeps the choice until the page is closed.
    }
    this.fit();
  }

  present(rgba, width, height) {
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4);
    this.#sourceContext.putImageData(new ImageData(pixels, width, height), 0, 0);
    this.#draw();
  }

  // The picture now shown, R G B A, one value per PC-98 pixel.
  pixels() {
    const { width, height } = this.#source;
    return this.#sourceContext.getImageData(0, 0, width, height).data;
  }

  toggleFullscreen() {
    if (document.fullscreenElement) return document.exitFullscreen().catch(() => {});
    return this.#frame.requestFullscreen().catch(() => {});
  }

  fit() {
    const ratio = window.devicePixelRatio || 1;
    // In the page the screen leaves room under it for the controls and a message, in sight.
    const top = this.#frame.getBoundingClientRect().top + window.scrollY;
    const room = this.full ? { width: window.innerWidth, height: window.innerHeight }
                           : { width: this.#frame.parentElement.clientWidth,
                               height: Math.max(window.innerHeight - top - underScreen, window.innerHeight / 2) };
    const { width, height } = this.#source;
    const fits = Math.min(room.width * ratio / width, room.height * ratio / height);
    const mode = this.scale;
    const scale = mode === 'fit' ? Math.max(fits, 1) : Math.max(1, Math.floor(fits));
    this.#picture = { width: Math.floor(width * scale), height: Math.floor(width * scale * height / width) };
    // Lengths are laid out in 64ths of a CSS pixel: the canvas is a whole number of those and of
    // device pixels (at a ratio of 1.5, a multiple of 3 device pixels), so that it is shown one
    // canvas pixel to one device pixel; what the picture leaves over stays black.
    let step = 1;
    while (step < 64 && Math.abs(step * 64 / ratio - Math.round(step * 64 / ratio)) > 1e-6) ++step;
    const padded = (length) => Math.ceil(length / step) * step;
    this.#device = { width: padded(this.#picture.width), height: padded(this.#picture.height) };
    this.#canvas.style.width = `${this.#device.width / ratio}px`;
    this.#canvas.style.height = `${this.#device.height / ratio}px`;
    this.#align(ratio, step);
    this.#mode = mode;
    this.#onScale(mode);
    this.#draw();
  }

  // Moves the canvas onto a device pixel that is also a whole 64th of a CSS pixel: started
  // between two, it would be resampled, and a row or a column lost or doubled.
  #align(ratio, step) {
    const style = this.#canvas.style;
    const rect = this.#canvas.getBoundingClientRect();
    const offset = (start, now) => {
      const base = start - now;
      return Math.round(base * ratio / step) * step / ratio - base;
    };
    const left = offset(rect.left + window.scrollX, parseFloat(style.left) || 0);
    const top = offset(rect.top + window.scrollY, parseFloat(style.top) || 0);
    style.left = `${left}px`;
    style.top = `${top}px`;
  }

  // The picture into the canvas's device pixels: a whole multiple at whole pixels, else as large
  // as it fits.
  #draw() {
    if (!this.#device || !this.#device.width || !this.#device.height) return;
    const { width, height } = this.#device;
    if (this.#canvas.width !== width || this.#canvas.height !== height) {
      this.#canvas.width = width;
      this.#canvas.height = height;
    }
    const source = this.#source;
    let { width: w, height: h } = this.#picture;
    if (this.#mode === 'whole') {
      const k = Math.max(1, Math.floor(Math.min(w / source.width, h / source.height)));
      [w, h] = [source.width * k, source.height * k];
    }
    this.#context.imageSmoothingEnabled = false;
    this.#context.fillStyle = '#000';
    this.#context.fillRect(0, 0, width, height);
    this.#context.drawImage(source, 0, 0, source.width, source.height, 0, 0, w, h);
  }
}

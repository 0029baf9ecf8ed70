// The 640 × 400 screen in a canvas. The canvas holds as many pixels as the device pixels it covers
// and the page draws the picture into them itself, nearest neighbour, so that no browser scaling
// (nor a fractional device pixel ratio) can move a row. Two scales: "whole pixels" (every PC-98
// pixel the same whole number of device pixels) and "fit" (the largest picture the room allows,
// pixels of uneven size). The choice is remembered for the page and for full screen apart; full
// screen and small touch screens fit unless told otherwise.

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
  #device = null;  // {width, height}: the device pixels the canvas covers, as last measured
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
    new ResizeObserver((entries) => this.#measured(entries[0])).observe(canvas, { box: 'device-pixel-content-box' });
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
    const room = this.full ? { width: window.innerWidth, height: window.innerHeight }
                           : { width: this.#frame.clientWidth || this.#frame.parentElement.clientWidth,
                               height: window.innerHeight * 0.8 };
    const { width, height } = this.#source;
    const fits = Math.min(room.width * ratio / width, room.height * ratio / height);
    const mode = this.scale;
    const scale = mode === 'fit' ? Math.max(fits, 1) : Math.max(1, Math.floor(fits));
    const deviceWidth = Math.floor(width * scale);
    this.#canvas.style.width = `${deviceWidth / ratio}px`;
    this.#canvas.style.height = `${Math.floor(deviceWidth * height / width) / ratio}px`;
    this.#onScale(mode);
    this.#draw();
  }

  #measured(entry) {
    const box = entry.devicePixelContentBoxSize?.[0];
    const rect = entry.contentRect;
    const ratio = window.devicePixelRatio || 1;
    this.#device = box ? { width: box.inlineSize, height: box.blockSize }
                       : { width: Math.round(rect.width * ratio), height: Math.round(rect.height * ratio) };
    this.#draw();
  }

  // The picture into the canvas's device pixels: at whole pixels a whole multiple from the top
  // left corner (a device pixel left over from the layout's rounding stays black), in fit the
  // whole canvas.
  #draw() {
    if (!this.#device || !this.#device.width || !this.#device.height) return;
    const { width, height } = this.#device;
    if (this.#canvas.width !== width || this.#canvas.height !== height) {
      this.#canvas.width = width;
      this.#canvas.height = height;
    }
    const source = this.#source;
    let [w, h] = [width, height];
    if (this.scale === 'whole') {
      const k = Math.max(1, Math.floor(Math.min(width / source.width, height / source.height)));
      [w, h] = [source.width * k, source.height * k];
    }
    this.#context.imageSmoothingEnabled = false;
    this.#context.fillStyle = '#000';
    this.#context.fillRect(0, 0, width, height);
    this.#context.drawImage(source, 0, 0, source.width, source.height, 0, 0, w, h);
  }
}

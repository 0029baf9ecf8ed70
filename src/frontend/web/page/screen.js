// The 640 × 400 screen in a canvas, scaled by a whole number of device pixels so that every
// PC-98 pixel stays crisp; full screen on a button or Alt+Enter.

export class Screen {
  #canvas;
  #context;
  #frame;

  constructor(canvas, frame) {
    this.#canvas = canvas;
    this.#context = canvas.getContext('2d', { alpha: false });
    this.#frame = frame;
    new ResizeObserver(() => this.fit()).observe(frame.parentElement);
    document.addEventListener('fullscreenchange', () => this.fit());
    window.addEventListener('resize', () => this.fit());
    this.fit();
  }

  get canvas() {
    return this.#canvas;
  }

  present(rgba, width, height) {
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4);
    this.#context.putImageData(new ImageData(pixels, width, height), 0, 0);
  }

  // The pixels now shown, R G B A.
  pixels() {
    const { width, height } = this.#canvas;
    return this.#context.getImageData(0, 0, width, height).data;
  }

  toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else this.#frame.requestFullscreen().catch(() => {});
  }

  fit() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === this.#frame;
    const room = full ? { width: window.innerWidth, height: window.innerHeight }
                      : { width: this.#frame.parentElement.clientWidth, height: window.innerHeight * 0.8 };
    const { width, height } = this.#canvas;
    const scale = Math.max(1, Math.floor(Math.min(room.width * ratio / width, room.height * ratio / height)));
    this.#canvas.style.width = `${width * scale / ratio}px`;
    this.#canvas.style.height = `${height * scale / ratio}px`;
  }
}

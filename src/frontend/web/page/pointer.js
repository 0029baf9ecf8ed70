// The mouse, as in the window: a click on the screen gives the mouse to the program (that click
// goes no further) through the pointer lock; from then on motion reaches the mouse driver in
// mickeys (one device pixel, one mickey) and both buttons work. Ctrl+F10, Esc (the browser's own
// key for it) or leaving the page frees it. Where the browser refuses the lock, the mouse is the
// program's while the pointer is over the screen. A tap is not a click: on a touch screen the
// on-screen keys drive the program and the mouse stays the page's.

const buttons = new Map([[0, 1], [2, 0]]);  // event.button → left (1) or right (0)

export class Pointer {
  #queue;
  #canvas;
  #captured = false;
  #unlocked = false;  // captured without the pointer lock
  #down = new Set();
  #onChange;
  #touchedMs = -Infinity;  // the last touch on the screen; the mouse events a tap makes follow it

  // onChange(captured): the page shows whether the mouse is the program's.
  constructor(queue, canvas, onChange) {
    this.#queue = queue;
    this.#canvas = canvas;
    this.#onChange = onChange;
    canvas.addEventListener('touchstart', () => { this.#touchedMs = performance.now(); }, { passive: true });
    canvas.addEventListener('touchend', () => { this.#touchedMs = performance.now(); }, { passive: true });
    canvas.addEventListener('mousedown', (event) => this.#button(event, true));
    canvas.addEventListener('mouseup', (event) => this.#button(event, false));
    canvas.addEventListener('mousemove', (event) => this.#move(event));
    canvas.addEventListener('mouseleave', () => this.#unlocked && this.free());
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    document.addEventListener('pointerlockchange', () => this.#lockChanged());
    document.addEventListener('pointerlockerror', () => this.#take(true));
  }

  get captured() {
    return this.#captured;
  }

  // Whether the mouse event now coming is a tap's.
  get fromTouch() {
    return performance.now() - this.#touchedMs < 1000;
  }

  free() {
    if (document.pointerLockElement === this.#canvas) document.exitPointerLock();
    this.#release();
  }

  #button(event, down) {
    const left = buttons.get(event.button);
    if (left === undefined || this.fromTouch) return;
    event.preventDefault();
    if (!this.#captured) {
      if (down) this.#request();
      return;
    }
    if (!down && !this.#down.has(left)) return;  // the release of the capturing click
    if (down) this.#down.add(left);
    else this.#down.delete(left);
    this.#queue.push('mouseButton', { a: left, b: down ? 1 : 0 });
  }

  #move(event) {
    if (!this.#captured) return;
    const ratio = window.devicePixelRatio || 1;
    const a = Math.round(event.movementX * ratio);
    const b = Math.round(event.movementY * ratio);
    if (a || b) this.#queue.push('mouseMove', { a, b });
  }

  #request() {
    const lock = this.#canvas.requestPointerLock();
    // Newer browsers answer with a promise, older ones with pointerlockerror.
    if (lock && lock.catch) lock.catch(() => this.#take(true));
  }

  #lockChanged() {
    if (document.pointerLockElement === this.#canvas) this.#take(false);
    else if (!this.#unlocked) this.#release();
  }

  #take(unlocked) {
    if (this.#captured) return;
    this.#captured = true;
    this.#unlocked = unlocked;
    this.#onChange(true);
  }

  #release() {
    if (!this.#captured) return;
    for (const left of this.#down) this.#queue.push('mouseButton', { a: left, b: 0 });
    this.#down.clear();
    this.#captured = false;
    this.#unlocked = false;
    this.#onChange(false);
  }
}

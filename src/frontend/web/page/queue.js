// The page's events for the program, and the program's sleep. The program takes events only at
// its idle points (mv_next_event); a new event wakes it when it sleeps. An event's kind is its
// name in the program's list (PageEvent.cpp): 'keyDown', 'mouseMove', 'stop' …

export class EventQueue {
  #events = [];
  #wake = null;
  #timer = 0;
  #channel = new MessageChannel();

  constructor() {
    this.#channel.port1.onmessage = () => this.#wakeUp();
  }

  push(kind, fields = {}) {
    this.#events.push({ kind, a: 0, b: 0, c: 0, text: '', ...fields });
    this.#wakeUp();
  }

  // Drops what the last run left untaken: keys pressed after the end are not the next run's.
  clear() {
    this.#events.length = 0;
  }

  next() {
    return this.#events.shift();
  }

  // The program's sleep: until an event comes or timeoutMs passes (-1: no timeout). A sleep of 0
  // still gives the browser its turn (a message, which is not clamped as a timer would be).
  sleep(timeoutMs, wakeUp) {
    this.#wake = wakeUp;
    if (this.#events.length > 0 || timeoutMs === 0) {
      this.#channel.port2.postMessage(0);
    } else if (timeoutMs > 0) {
      this.#timer = setTimeout(() => this.#wakeUp(), timeoutMs);
    }
  }

  #wakeUp() {
    const wake = this.#wake;
    if (!wake) return;
    this.#wake = null;
    clearTimeout(this.#timer);
    wake();
  }
}

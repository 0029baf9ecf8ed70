// The buzzer: a 2 kHz square wave for each beep's length. Browsers let a page sound only after
// the person's first gesture on it; until then the beeps are silent, and nothing says so.

const frequencyHz = 2000;
const volume = 0.08;

export class Buzzer {
  #context = null;
  #listeners;

  // listeners: called with each oscillator started, {frequency, type, durationMs}.
  constructor(listeners) {
    this.#listeners = listeners;
    const wake = () => this.#wake();
    for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, wake, { capture: true });
  }

  tone(durationMs) {
    const context = this.#context;
    if (!context || context.state !== 'running' || durationMs <= 0) return;
    const oscillator = new OscillatorNode(context, { type: 'square', frequency: frequencyHz });
    const gain = new GainNode(context, { gain: volume });
    oscillator.connect(gain).connect(context.destination);
    const start = context.currentTime;
    oscillator.start(start);
    oscillator.stop(start + durationMs / 1000);
    for (const listener of this.#listeners) {
      listener({ frequency: oscillator.frequency.value, type: oscillator.type, durationMs });
    }
  }

  #wake() {
    if (!this.#context) this.#context = new AudioContext();
    if (this.#context.state === 'suspended') this.#context.resume().catch(() => {});
  }
}

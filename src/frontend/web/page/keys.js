// The keyboard, with the window's key map on KeyboardEvent.code (where the key is, whatever the
// layout). Keys that type no text go to the program as PC-98 keys, held until their key-up;
// characters come through the text field's input events, so an input method's text arrives
// whole; CTRL with a letter or one of @ [ \ ] ^ _ is that control character.
import { EventKind } from './queue.js';

// Home, End, PageUp and PageDown as printed on later PC-98 keyboards (HOME/CLR, HELP, ROLL DOWN,
// ROLL UP); Pause is STOP, and laptops without PrintScreen have COPY on F12.
const namedKeys = new Map([
  ['Escape', 'ESC'], ['Enter', 'RET'], ['NumpadEnter', 'RET'], ['Backspace', 'BS'], ['Tab', 'TAB'],
  ['ArrowUp', 'UP'], ['ArrowDown', 'DOWN'], ['ArrowLeft', 'LEFT'], ['ArrowRight', 'RIGHT'],
  ['Insert', 'INS'], ['Delete', 'DEL'], ['Home', 'HOME'], ['End', 'HELP'],
  ['PageDown', 'ROLLUP'], ['PageUp', 'ROLLDOWN'], ['Pause', 'STOP'],
  ['PrintScreen', 'COPY'], ['F12', 'COPY'],
  ['F1', 'F1'], ['F2', 'F2'], ['F3', 'F3'], ['F4', 'F4'], ['F5', 'F5'],
  ['F6', 'F6'], ['F7', 'F7'], ['F8', 'F8'], ['F9', 'F9'], ['F10', 'F10'],
  ['ShiftLeft', 'SHIFT'], ['ShiftRight', 'SHIFT'], ['ControlLeft', 'CTRL'], ['ControlRight', 'CTRL'],
]);

// The character CTRL makes a control character of, by the key's place on a US layout.
const controlKeys = new Map([
  ['BracketLeft', '['], ['BracketRight', ']'], ['Backslash', '\\'], ['Digit2', '@'],
  ['Digit6', '^'], ['Minus', '_'],
]);

function controlCharacter(event) {
  if (/^Key[A-Z]$/.test(event.code)) return event.code.charCodeAt(3);
  const sign = controlKeys.get(event.code);
  return sign ? sign.charCodeAt(0) : 0;
}

export class Keyboard {
  #queue;
  #field;
  #ids = new Map();  // KeyboardEvent.code → a number the program keeps held keys by
  #actions;

  // actions: fullscreen(), freeMouse() and leave(), the page's own keys.
  constructor(queue, field, actions) {
    this.#queue = queue;
    this.#field = field;
    this.#actions = actions;
    field.addEventListener('keydown', (event) => this.#keyDown(event));
    field.addEventListener('keyup', (event) => this.#keyUp(event));
    field.addEventListener('input', (event) => this.#input(event));
    field.addEventListener('compositionend', (event) => this.#composed(event));
    field.addEventListener('blur', () => queue.push(EventKind.letGo));
  }

  focus() {
    this.#field.focus({ preventScroll: true });
  }

  // A PC-98 key pressed and let go at once (the on-screen keys).
  press(name) {
    const a = this.#id(`button ${name}`);
    this.#queue.push(EventKind.keyDown, { a, b: 0, text: name });
    this.#queue.push(EventKind.keyUp, { a });
  }

  // The text field itself, for a touch screen's keyboard to type into.
  showTyping() {
    this.#field.focus();
  }

  #id(code) {
    if (!this.#ids.has(code)) this.#ids.set(code, this.#ids.size + 1);
    return this.#ids.get(code);
  }

  #keyDown(event) {
    if (event.isComposing || event.keyCode === 229) return;
    if (event.altKey && event.code === 'Enter') {
      event.preventDefault();
      if (!event.repeat) this.#actions.fullscreen();
      return;
    }
    if (event.shiftKey && event.code === 'Tab' && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      this.#actions.leave();
      return;
    }
    if (event.ctrlKey && event.code === 'F10') {
      event.preventDefault();
      this.#actions.freeMouse();
      return;
    }
    const name = namedKeys.get(event.code);
    const a = this.#id(event.code);
    const b = event.repeat ? 1 : 0;
    if (name) {
      // SHIFT and CTRL keep their meaning for the text field; the rest go to the program only.
      if (name !== 'SHIFT' && name !== 'CTRL') event.preventDefault();
      this.#queue.push(EventKind.keyDown, { a, b, text: name });
      return;
    }
    const control = event.ctrlKey && !event.altKey && !event.metaKey ? controlCharacter(event) : 0;
    if (control) {
      event.preventDefault();
      this.#queue.push(EventKind.controlKey, { a, b, c: control });
    }
  }

  #keyUp(event) {
    if (this.#ids.has(event.code)) this.#queue.push(EventKind.keyUp, { a: this.#ids.get(event.code) });
  }

  #input(event) {
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    if (event.data) this.#queue.push(EventKind.text, { text: event.data });
    this.#field.value = '';
  }

  #composed(event) {
    if (event.data) this.#queue.push(EventKind.text, { text: event.data });
    this.#field.value = '';
  }
}

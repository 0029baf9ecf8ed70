// The keyboard, bound by the key's place (KeyboardEvent.code, whatever the layout) through the
// program's own table (KeyPlaces.cpp), which the window uses too. Keys it binds go to the
// program as PC-98 keys, held until their key-up; characters come through the text field's input
// events, so an input method's text arrives whole; CTRL alone with one of the table's control
// keys is that control character.

export class Keyboard {
  #queue;
  #field;
  #places;
  #ids = new Map();  // KeyboardEvent.code → a number the program keeps held keys by
  #actions;

  // places: the program's bindings, {keys: {place: PC-98 key}, control: [place, …]} (mv_key_places).
  // actions: fullscreen(), freeMouse() and leave(), the page's own keys.
  constructor(queue, field, places, actions) {
    this.#queue = queue;
    this.#field = field;
    this.#places = { keys: new Map(Object.entries(places.keys)), control: new Set(places.control) };
    this.#actions = actions;
    field.addEventListener('keydown', (event) => this.#keyDown(event));
    field.addEventListener('keyup', (event) => this.#keyUp(event));
    field.addEventListener('input', (event) => this.#input(event));
    field.addEventListener('compositionend', (event) => this.#composed(event));
    field.addEventListener('blur', () => queue.push('letGo'));
  }

  focus() {
    this.#field.focus({ preventScroll: true });
  }

  // A PC-98 key pressed and let go at once (the on-screen keys): the key at the first place the
  // bindings give it.
  press(name) {
    const place = [...this.#places.keys].find(([, key]) => key === name)?.[0];
    if (!place) return;
    const a = this.#id(`button ${name}`);
    this.#queue.push('keyDown', { a, b: 0, c: 0, text: place });
    this.#queue.push('keyUp', { a });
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
    const key = this.#places.keys.get(event.code);
    const ctrlAlone = event.ctrlKey && !event.altKey && !event.metaKey;
    if (!key && !(ctrlAlone && this.#places.control.has(event.code))) return;
    // SHIFT and CTRL keep their meaning for the text field; the rest go to the program only.
    if (key !== 'SHIFT' && key !== 'CTRL') event.preventDefault();
    this.#queue.push('keyDown', {
      a: this.#id(event.code), b: event.repeat ? 1 : 0, c: ctrlAlone ? 1 : 0, text: event.code,
    });
  }

  #keyUp(event) {
    if (this.#ids.has(event.code)) this.#queue.push('keyUp', { a: this.#ids.get(event.code) });
  }

  #input(event) {
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    if (event.data) this.#queue.push('text', { text: event.data });
    this.#field.value = '';
  }

  #composed(event) {
    if (event.data) this.#queue.push('text', { text: event.data });
    this.#field.value = '';
  }
}

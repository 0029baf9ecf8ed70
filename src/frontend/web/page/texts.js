// The English meaning of the Japanese texts the program shows, for people who do not read
// Japanese: texts.json is the README's table of them (made at build time), and each entry is
// listed while its text is on the screen.

// A text as the table writes it, as it is found on the screen: a field's placeholder ("[ n]",
// "[ … ]") dropped, and blanks, which the table and the screen place differently, left out.
function pattern(text) {
  return text.replace(/\s*\[[\sn…]*\]$/, '').replace(/\s+/g, '');
}

export async function loadMeanings(baseUrl) {
  const table = await (await fetch(new URL('texts.json', baseUrl))).json();
  return table.map((entry) => ({ ...entry, pattern: pattern(entry.text) }));
}

// The entries whose text is in `screen` (the text rows, one a line).
export function meaningsOn(meanings, screen) {
  const rows = screen.split('\n').map((row) => row.replace(/\s+/g, ''));
  return meanings.filter(({ pattern: text }) => rows.some((row) => row.includes(text)));
}

export function showMeanings(list, meanings, screen) {
  const entries = meaningsOn(meanings, screen).flatMap(({ text, where, meaning }) => {
    const term = Object.assign(document.createElement('dt'), { textContent: text, lang: 'ja' });
    const said = Object.assign(document.createElement('dd'), { textContent: meaning });
    const place = Object.assign(document.createElement('dd'), { textContent: where, className: 'where' });
    return [term, said, place];
  });
  list.replaceChildren(...entries);
}

// The text screen for assistive technology: its rows that hold anything, each with the meaning
// of the Japanese texts in it, in a list; and the rows that changed since the last time in a
// live region, so that a screen reader says what is new rather than the whole screen.
export class ScreenRows {
  #list;
  #changes;
  #meanings;
  #shown = [];
  #timer = 0;
  #pending = null;

  constructor(list, changes, meanings) {
    this.#list = list;
    this.#changes = changes;
    this.#meanings = meanings;
  }

  // The screen changes at up to 60 Hz while the program works; what it settles on is told.
  show(screen) {
    this.#pending = screen;
    if (!this.#timer) this.#timer = setTimeout(() => this.#update(), 150);
  }

  #row(text, tag = 'li') {
    const item = document.createElement(tag);
    item.append(Object.assign(document.createElement('span'), { textContent: text.trim(), lang: 'ja' }));
    const squeezed = text.replace(/\s+/g, '');
    const meanings = this.#meanings.filter(({ pattern: p }) => p && squeezed.includes(p)).map(({ meaning }) => meaning);
    if (meanings.length) {
      item.append(' — ', Object.assign(document.createElement('span'), { textContent: meanings.join('; '), lang: 'en' }));
    }
    return item;
  }

  #update() {
    this.#timer = 0;
    const rows = this.#pending.split('\n').filter((row) => row.trim());
    const changed = rows.filter((row) => !this.#shown.includes(row));
    this.#shown = rows;
    this.#list.replaceChildren(...rows.map((row) => this.#row(row)));
    if (changed.length) this.#changes.replaceChildren(...changed.map((row) => this.#row(row, 'p')));
  }
}

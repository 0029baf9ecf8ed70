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

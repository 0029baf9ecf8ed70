// The page: the stand-in PC-9801 with the viewer on it, its screen in a canvas, the person's keys,
// mouse, sound, printed pages and data around it.
//
// window.mriview is for tests and the curious: run(script) plays a script (HOST.md's format) on the
// virtual clock and resolves with its status, shots and dumps; screen() and dump() ask the running
// program for its screen (R G B A) and its state; onTone lists the listeners of the buzzer.
// A script may also come as ?script=TEXT in the address.
import createMriview from './mriview.js';
import { Drive } from './drive.js';
import { PersonalData } from './data.js';
import { droppedFiles } from './dicom.js';
import { Keyboard } from './keys.js';
import { PrintedPages } from './pages.js';
import { Pointer } from './pointer.js';
import { EventQueue } from './queue.js';
import { Screen } from './screen.js';
import { Buzzer } from './sound.js';
import { loadMeanings, ScreenRows, showMeanings } from './texts.js';

const element = (id) => document.getElementById(id);

class Page {
  queue = new EventQueue();
  screen = new Screen(element('screen'), element('screen-frame'), (mode) => { element('scale').value = mode; });
  pages = new PrintedPages(element('page-list'), element('no-pages'), element('print-notice'));
  onTone = [];
  buzzer = new Buzzer(this.onTone);
  shots = new Map();  // a script's shots, name → {width, height, rgba}
  dumps = new Map();  // a script's dumps, name → JSON text
  firstFrameMs = 0;   // when the first screen was drawn, from the start of the page's load
  screenText = '';    // the text screen's rows
  meanings = [];      // the Japanese texts' meanings (texts.js)
  rows = null;        // the text screen for assistive technology (texts.js)
  #answers = { shot: [], dump: [] };  // promises of screen() and dump() waiting for the program
  #running = null;
  #module = null;

  async start(module) {
    this.#module = module;
    const places = JSON.parse(module.UTF8ToString(module._mv_key_places()));
    this.rows = new ScreenRows(element('screen-rows'), element('screen-changes'), this.meanings);
    this.keyboard = new Keyboard(this.queue, element('keys'), places, {
      fullscreen: () => this.screen.toggleFullscreen(),
      freeMouse: () => this.pointer.free(),
      leave: () => [...document.querySelectorAll('#touch-keys button, #controls button, #controls select')]
        .find((control) => control.offsetParent !== null)?.focus(),
    });
    this.pointer = new Pointer(this.queue, this.screen.canvas, (captured) => this.#showCapture(captured));
    this.screen.canvas.addEventListener('mousedown', () => {
      if (!this.pointer.fromTouch) this.keyboard.focus();
    });
    element('fullscreen').addEventListener('click', () => {
      this.screen.toggleFullscreen();
      this.keyboard.focus();
    });
    // In full screen and out of it again the keys go to the program, not to the button.
    document.addEventListener('fullscreenchange', () => this.keyboard.focus());
    element('scale').addEventListener('change', (event) => { this.screen.scale = event.target.value; });
    element('restart').addEventListener('click', () => {
      this.run(null);
      this.keyboard.focus();  // the keys go to the program again, not to the hidden button
    });
    for (const button of document.querySelectorAll('#touch-keys button')) {
      // A tap leaves the focus where it is: the text field keeps its on-screen keyboard.
      button.addEventListener('mousedown', (event) => event.preventDefault());
      if (button.dataset.key) button.addEventListener('click', () => this.keyboard.press(button.dataset.key));
    }
    element('type-keys').addEventListener('click', () => this.keyboard.showTyping());
  }

  // Runs the program (a script on the virtual clock, or the person's input when `script` is
  // null), after stopping the one that runs; resolves with {status, shots, dumps} at its end.
  async run(script) {
    if (this.#running) {
      this.queue.push('stop');
      await this.#running;
    }
    this.queue.clear();
    this.shots = new Map();
    this.dumps = new Map();
    this.#status(script === null ? 'Running' : 'Running a script', false);
    this.#running = this.#module.ccall('mv_run', 'number', ['string', 'number', 'number'],
                                       [script ?? '', script === null ? 0 : 1, 1], { async: true });
    const status = await this.#running;
    this.#running = null;
    this.#refuseAnswers();
    this.#status(status === 0 ? 'The program has ended.' : `The program stopped (status ${status}).`, true);
    return { status, shots: this.shots, dumps: this.dumps };
  }

  get running() {
    return this.#running !== null;
  }

  screenPixels() {
    return this.#ask('shot', 'screen');
  }

  dumpState() {
    return this.#ask('dump', 'dump');
  }

  #ask(kind, event) {
    if (!this.#running) return Promise.reject(new Error('the program is not running'));
    return new Promise((resolve, reject) => {
      this.#answers[kind].push({ resolve, reject });
      this.queue.push(event);
    });
  }

  #refuseAnswers() {
    for (const waiting of Object.values(this.#answers)) {
      for (const { reject } of waiting.splice(0)) reject(new Error('the program ended'));
    }
  }

  #status(text, ended) {
    element('status').textContent = text;
    element('restart').hidden = !ended;
  }

  #showCapture(captured) {
    element('screen-frame').classList.toggle('captured', captured);
    if (this.running) element('status').textContent = captured
      ? 'Running; the mouse is the PC-98’s (Ctrl+F10 or Esc frees it)' : 'Running';
  }

  // The program's side (bridge.js).
  bridge() {
    return {
      sleep: (timeoutMs, wakeUp) => this.queue.sleep(timeoutMs, wakeUp),
      nextEvent: () => this.queue.next(),
      present: (rgba, width, height) => {
        this.screen.present(rgba, width, height);
        if (!this.firstFrameMs) this.firstFrameMs = performance.now();
      },
      screenText: (text) => {
        this.screenText = text;
        showMeanings(element('meaning-list'), this.meanings, text);
        this.rows?.show(text);
      },
      tone: (durationMs) => this.buzzer.tone(durationMs),
      printed: (ink, width, height) => this.pages.add(ink, width, height),
      shot: (name, rgba, width, height) => {
        if (name) this.shots.set(name, { width, height, rgba });
        else this.#answers.shot.shift()?.resolve(rgba);
      },
      dump: (name, json) => {
        if (name) this.dumps.set(name, json);
        else this.#answers.dump.shift()?.resolve(json);
      },
      console: (text) => console.info(text.trimEnd()),
    };
  }
}

function acceptDrops(data) {
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    droppedFiles(event.dataTransfer).then((files) => data.add(files));
  });
}

async function boot() {
  const page = new Page();
  page.meanings = await loadMeanings(document.baseURI);
  const module = await createMriview({ page: page.bridge() });
  const drive = new Drive(module.FS);
  await drive.loadSamples(document.baseURI);
  const keeps = await drive.loadSaved();
  const data = new PersonalData(module, drive, {
    chooser: element('add-files'), form: element('import'), volume: element('import-volume'),
    plane: element('import-plane'), slice: element('import-slice'), name: element('import-name'),
    cancel: element('import-cancel'), message: element('data-message'), list: element('file-list'),
    count: element('file-count'),
  });
  if (!keeps) element('data-message').textContent = 'This browser keeps no data for the page: added files last until it is closed.';
  acceptDrops(data);
  await page.start(module);
  window.mriview = {
    run: (script) => page.run(script),
    screen: () => page.screenPixels(),
    dump: () => page.dumpState(),
    add: (files) => data.add(files),
    get pages() { return page.pages.pages; },
    get onTone() { return page.onTone; },
    get firstFrameMs() { return page.firstFrameMs; },
    get screenText() { return page.screenText; },
    // The picture last drawn, R G B A, a value per PC-98 pixel.
    shown: () => page.screen.pixels(),
    get running() { return page.running; },
  };
  const script = new URLSearchParams(location.search).get('script');
  page.keyboard.focus();
  window.mriview.started = page.run(script);
  keepOffline();
}

// After one visit the page works without a network (sw.js keeps its files).
function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((error) => console.info(`no offline copy: ${error.message}`));
  let hadOne = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (hadOne) element('data-message').textContent = 'A new version of the page is ready: reload to use it.';
    hadOne = true;
  });
}

boot().catch((error) => {
  element('status').textContent = `The page could not start: ${error.message}`;
  throw error;
});

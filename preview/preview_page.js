// The preview page: reads the document embedded in the page with the browser's XML parser and
// draws what the model answers. Every name and path from the document enters the page as text
// (textContent, attribute values), never as markup.
(function () {
  'use strict';

  const Lqx = globalThis.LqxModel;
  const Phonemes = globalThis.LqxPhonemes;
  const byId = (id) => document.getElementById(id);

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function readJson(id, fallback) {
    try {
      return JSON.parse(byId(id).textContent);
    } catch (e) {
      return fallback;
    }
  }

  const documentText = readJson('lqx-document', '');
  // The document's pictures as the page writer listed them: [{path, users, data?, problem?}].
  const listed = readJson('lqx-pictures', { pictures: [] });
  const pictures = Array.isArray(listed.pictures) ? listed.pictures : [];
  const pictureByPath = new Map(pictures.map((picture) => [String(picture.path), picture]));
  const parsed = new DOMParser().parseFromString(String(documentText), 'application/xml');
  const parseError = parsed.getElementsByTagName('parsererror')[0];
  const model = Lqx.buildModel(parsed);
  const readProblems = [];
  let addressProblems = [];
  if (parseError) {
    readProblems.push(`the document is not well-formed XML: ${parseError.textContent.trim()}`);
  }

  // Pictures: the embedded data URL, else the document's relative path (each piece escaped, so
  // that "#", "?" and "%" in a name stay part of the file name). Only the listed pictures without
  // a problem are ever loaded: the writer left out those outside the document's folder.
  const status = new Map();  // path -> 'loading' | 'loaded' | 'failed'
  const reasons = new Map();
  let loading = 0;
  const isShown = (path) => status.has(path) && status.get(path) !== 'failed';
  function pictureUrl(path) {
    const data = pictureByPath.has(path) ? pictureByPath.get(path).data : undefined;
    if (typeof data === 'string' && data.startsWith('data:image/png;base64,')) return data;
    return path.split('/').map(encodeURIComponent).join('/');
  }
  function pictureElement(path) {
    const img = element('img');
    img.alt = '';
    img.decoding = 'sync';
    img.src = pictureUrl(path);
    return img;
  }

  // State: the selections, the animation clock, the phoneme, what the address fixes.
  let state = Lqx.initialState(model);
  let address = Lqx.parseAddress(location.hash);
  let playing = true;
  let clockStart = performance.now();
  let singing = null;  // {events, start}

  function applyAddress() {
    address = Lqx.parseAddress(location.hash);
    state = Lqx.initialState(model);
    addressProblems = [];
    for (const name of address.choose) {
      if (!Lqx.choose(model, state, name)) {
        addressProblems.push(`the address chooses ${name}, which no button offers`);
      }
    }
    state.phoneme = address.phoneme;
    playing = !address.still;
    clockStart = performance.now();
    document.body.classList.toggle('bare', address.bare);
  }

  function drawComposition(stage, layers) {
    stage.replaceChildren(...layers
      .filter((layer) => isShown(layer.path))
      .map((layer) => {
        const img = pictureElement(layer.path);
        img.title = layer.name;
        return img;
      }));
  }

  function sizeStage(stage, scale) {
    const width = model.width !== null ? model.width : 256;
    const height = model.height !== null ? model.height : 256;
    stage.style.width = `${width}px`;
    stage.style.height = `${height}px`;
    if (scale !== 1) stage.style.transform = `scale(${scale})`;
    return [width, height];
  }

  let shownLayers = '';
  function drawStage() {
    const layers = Lqx.compose(model, state);
    const key = layers.map((layer) => layer.path).join('\n');
    if (key === shownLayers) return;
    shownLayers = key;
    drawComposition(byId('stage'), layers);
  }

  // The buttons are made once; a redraw only updates which are pressed.
  let buttonStates = [];  // [{button, isOn}]
  function drawSelections() {
    const box = byId('selections');
    buttonStates = [];
    const lines = [];
    const row = (label, names, isOn, press) => {
      const line = element('div', 'selection');
      line.append(element('span', 'group', label));
      for (const name of names) {
        const button = element('button');
        button.type = 'button';
        const trigger = model.triggerByName.get(name);
        if (trigger && trigger.preview && isShown(trigger.preview)) {
          // Loaded when scrolled into view and decoded off the paint: a row of thousands of
          // choices must not hold the page back.
          const img = pictureElement(trigger.preview);
          img.loading = 'lazy';
          img.decoding = 'async';
          button.append(img);
        }
        button.append(element('span', 'name', name));
        button.addEventListener('click', () => {
          press(name);
          shownLayers = '';
          redraw();
        });
        buttonStates.push({ button, isOn: () => isOn(name) });
        line.append(button);
      }
      lines.push(line);
    };
    model.selections.forEach((selection, i) => {
      if (selection.items.length === 0) return;
      row(selection.group || `Selection ${selection.number}`, selection.items,
        (name) => selection.items[state.choices[i]] === name,
        (name) => { state.choices[i] = selection.items.indexOf(name); });
    });
    if (model.looseTriggers.length > 0) {
      row('In no selection', model.looseTriggers, (name) => state.loose.get(name),
        (name) => { state.loose.set(name, !state.loose.get(name)); });
    }
    if (lines.length === 0) lines.push(element('p', 'note', 'The document offers no choices.'));
    box.replaceChildren(...lines);
    pressButtons();
  }

  function pressButtons() {
    for (const { button, isOn } of buttonStates) {
      const pressed = String(Boolean(isOn()));
      if (button.getAttribute('aria-pressed') !== pressed) button.setAttribute('aria-pressed', pressed);
    }
  }

  function drawProblems() {
    const list = byId('problems');
    const failed = new Set([...status].filter(([, s]) => s === 'failed').map(([path]) => path));
    const lines = [...readProblems, ...addressProblems, ...model.problems, ...Lqx.pictureProblems(pictures, failed, reasons)];
    list.replaceChildren(...lines.map((line) => element('li', '', line)));
    if (lines.length === 0) list.append(element('li', 'none', 'No problems found.'));
    const loaded = [...status.values()].filter((s) => s === 'loaded').length;
    document.documentElement.dataset.pictures = `${loaded} loaded, ${failed.size} failed`;
    document.documentElement.dataset.problems = String(lines.length);
  }

  // The sheet is drawn after the character and its controls, a slice of cards at a time, so
  // that a character of thousands of choices shows at once and the sheet fills in behind.
  let sheetRun = 0;
  function drawSheet() {
    const run = ++sheetRun;
    const sheet = byId('sheet');
    sheet.replaceChildren();
    const titles = { mouths: 'Mouth shapes', frames: 'Animation frames', choices: 'Choices' };
    const sections = new Map();
    const cards = Lqx.sheetStates(model);
    const width = model.width !== null ? model.width : 256;
    const scale = Math.min(1, 160 / width);
    let next = 0;
    const drawSlice = () => {
      if (run !== sheetRun) return;  // a newer sheet replaced this one
      const sliceEnd = Math.min(cards.length, next + 200);
      for (; next < sliceEnd; next++) {
        const card = cards[next];
        if (!sections.has(card.section)) {
          sheet.append(element('h3', '', titles[card.section]));
          const section = element('div', 'sheet-section');
          sheet.append(section);
          sections.set(card.section, section);
        }
        const figure = element('figure');
        const box = element('div', 'card-box');
        const stage = element('div', 'stage');
        const [w, h] = sizeStage(stage, scale);
        box.style.width = `${Math.round(w * scale)}px`;
        box.style.height = `${Math.round(h * scale)}px`;
        drawComposition(stage, Lqx.compose(model, card.state));
        box.append(stage);
        figure.append(box, element('figcaption', '', card.label));
        sections.get(card.section).append(figure);
      }
      if (next < cards.length) {
        setTimeout(drawSlice, 0);
      } else {
        document.documentElement.dataset.sheet = `${cards.length} cards`;
      }
    };
    drawSlice();
  }

  function redraw() {
    drawStage();
    pressButtons();
    byId('play').textContent = playing ? 'Pause' : 'Play';
    byId('sing').textContent = singing ? 'Stop' : 'Sing';
  }

  // The clock: animations step with it while playing; a sung line runs on its own clock. A timer
  // rather than animation frames, which a browser may hold back for a page it does not paint.
  function tick() {
    const now = performance.now();
    if (playing) state.time = (now - clockStart) / 1000;
    if (singing) {
      const t = (now - singing.start) / 1000;
      state.phoneme = Phonemes.symbolAt(singing.events, t);
      if (t >= singing.end) {
        singing = null;
        state.phoneme = null;
        redraw();
      }
    }
    byId('clock').textContent = playing ? '' : 'paused';
    drawStage();
  }

  function sing() {
    if (singing) {
      singing = null;
      state.phoneme = null;
      redraw();
      return;
    }
    const read = Phonemes.readPhonemes(byId('phonemes').value);
    const tempo = Number(byId('tempo').value);
    const events = Phonemes.timeline(read.symbols, tempo);
    const unattached = [...new Set(read.symbols)].filter((s) =>
      !model.mouths.attach.has(s) && !Phonemes.RESTS.has(s));
    const notes = [];
    if (read.symbols.length > 0) notes.push(`Sings: ${read.symbols.join(' ')}`);
    if (read.unknown.length > 0) notes.push(`not in the kana table: ${read.unknown.join(' ')}`);
    if (unattached.length > 0) notes.push(`no mouth attached (the default shows): ${unattached.join(' ')}`);
    byId('phoneme-note').textContent = notes.join('; ');
    if (events.length === 0) return;
    singing = { events, start: performance.now(), end: events[events.length - 1].end };
    redraw();
  }

  function start() {
    document.title = `${model.title || 'Untitled'} · preview`;
    byId('title').textContent = model.title || 'Untitled';
    const size = model.width !== null ? `${model.width} × ${model.height} pixels` : 'no size';
    const count = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;
    byId('facts').textContent = `${size}, ${count(pictures.length, 'picture')}, ` +
      `${count(model.selections.length, 'selection')}, ` +
      `${count(model.mouths.order.length, 'phoneme')} attached`;
    applyAddress();
    sizeStage(byId('stage'), 1);

    // Every picture once, in a hidden box: the page's load event waits for all of them, and each
    // reports whether it loaded.
    // Every picture once, in a hidden box, loaded after the character and its controls have
    // been painted (thousands of loads at once would hold the first paint back); each reports
    // whether it loaded.
    for (const picture of pictures) {
      const path = String(picture.path);
      if (picture.problem !== undefined) {
        status.set(path, 'failed');
        reasons.set(path, String(picture.problem));
      } else {
        status.set(path, 'loading');
        loading++;
      }
    }
    function loadPictures() {
      const holder = byId('pictures');
      for (const [path, s] of [...status]) {
        if (s !== 'loading') continue;
        const img = pictureElement(path);
        const done = (outcome) => {
          status.set(path, outcome);
          loading--;
          settle();
        };
        img.addEventListener('load', () => done('loaded'));
        img.addEventListener('error', () => done('failed'));
        holder.append(img);
      }
    }
    // Once every picture has loaded or failed: the buttons get their previews, the problems the
    // pictures that failed, and the sheet is drawn.
    function settle() {
      if (loading > 0) return;
      shownLayers = '';
      drawSelections();
      redraw();
      drawProblems();
      drawSheet();
    }

    byId('play').addEventListener('click', () => {
      playing = !playing;
      clockStart = performance.now() - state.time * 1000;
      redraw();
    });
    byId('sing').addEventListener('click', sing);
    byId('phonemes').addEventListener('keydown', (event) => {
      if (event.key === 'Enter') sing();
    });
    window.addEventListener('hashchange', () => {
      applyAddress();
      shownLayers = '';
      redraw();
      drawProblems();
    });
    // The character and its controls first; a performance mark tells when they were drawn, and
    // the next frame when they were painted.
    drawSelections();
    redraw();
    drawProblems();
    performance.mark('lqx-controls-drawn');
    document.documentElement.dataset.controlsDrawnMs = String(Math.round(performance.now()));
    requestAnimationFrame(() => setTimeout(() => {
      performance.mark('lqx-controls-painted');
      document.documentElement.dataset.controlsPaintedMs = String(Math.round(performance.now()));
      loadPictures();
    }, 0));
    settle();
    document.documentElement.dataset.ready = 'yes';
    setInterval(tick, 20);
  }

  start();
})();

// The preview page: reads the document embedded in the page with the browser's XML parser and
// draws what the model answers. Every name and path from the document enters the page as text
// (textContent, attribute values), never as markup; every word of the page's own comes from the
// table of words the page writer put into the page in the user's language.
(function () {
  'use strict';

  const Lqx = globalThis.LqxModel;
  const Phonemes = globalThis.LqxPhonemes;
  const SongClock = globalThis.LqxSongClock;
  const SaveVideo = globalThis.LqxSaveVideo;
  const Words = globalThis.LqxWords;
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

  // A word missing from the table shows in English and is named on the page's root element, where
  // the page's tests look for it.
  const missingWords = new Set();
  const say = Words.sayer(readJson('lqx-words', {}), (msgid) => {
    missingWords.add(msgid);
    document.documentElement.dataset.missingWords = [...missingWords].join(' | ');
  });
  const documentText = readJson('lqx-document', '');
  // The document's pictures as the page writer listed them: [{path, data?, problem?}].
  const pictures = Lqx.readPictureList(readJson('lqx-pictures', {}));
  const pictureByPath = new Map(pictures.map((picture) => [picture.path, picture]));
  const parsed = new DOMParser().parseFromString(String(documentText), 'application/xml');
  const parseError = parsed.getElementsByTagName('parsererror')[0];
  const model = Lqx.buildModel(parsed, say);
  const readProblems = [];
  let addressProblems = [];
  if (parseError) {
    readProblems.push(say('the document is not well-formed XML: {error}',
      { error: parseError.textContent.trim() }));
  }

  // Pictures: the embedded data URL, else the document's relative path (each piece escaped, so
  // that "#", "?" and "%" in a name stay part of the file name). Only the listed pictures without
  // a problem are ever loaded: the writer left out those outside the document's folder.
  const status = new Map();  // path -> 'loading' | 'loaded' | 'failed'
  const writerProblems = new Map();  // path -> the line the page writer gave a picture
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

  // The song the page writer put in, if any. Its clock is the sound's own (audio.currentTime)
  // once the sound is loaded; without a sound, or before it loads, the page's clock counts
  // instead. The song drives the mouth once it is played or put at a moment.
  const song = SongClock.readSong(readJson('lqx-song', null));
  const songAudio = byId('song-audio');
  let soundReady = false;
  let soundFailed = false;
  let songPlaying = false;
  let songActive = false;
  let silentStart = 0;  // performance.now() at the song's 0 while it plays silently
  let silentAt = 0;  // where the silent song stands while paused

  function applyAddress() {
    address = Lqx.parseAddress(location.hash);
    state = Lqx.initialState(model);
    addressProblems = [];
    for (const name of address.choose) {
      if (!Lqx.choose(model, state, name)) {
        addressProblems.push(say('the address chooses {name}, which no button offers', { name }));
      }
    }
    state.phoneme = address.phoneme;
    playing = !address.still;
    clockStart = performance.now();
    document.body.classList.toggle('bare', address.bare);
    if (song !== null && address.time !== null) {
      pauseSong();
      seekSong(address.time);
    }
  }

  // The song's moment: the sound's position while it is loaded, else the page's own count.
  function songTime() {
    if (soundReady) return songAudio.currentTime;
    return songPlaying ? (performance.now() - silentStart) / 1000 : silentAt;
  }

  function songLength() {
    const sound = soundReady && Number.isFinite(songAudio.duration) ? songAudio.duration : 0;
    return Math.max(song.length, sound);
  }

  // A moment past the track stands while a sound is still loading: the sound may run longer.
  function seekSong(t) {
    const waiting = !soundReady && SongClock.soundUrl(song.sound) !== null && !soundFailed;
    const at = waiting ? Math.max(t, 0) : Math.min(Math.max(t, 0), songLength());
    songActive = true;
    silentAt = at;
    silentStart = performance.now() - at * 1000;
    if (soundReady) songAudio.currentTime = at;  // shown again once the sound has 'seeked'
    showSong();
  }

  function pauseSong() {
    if (!songPlaying) return;
    silentAt = songTime();
    songPlaying = false;
    if (soundReady) songAudio.pause();
    showSong();
  }

  function playSong() {
    if (songTime() >= songLength()) seekSong(0);
    singing = null;
    songActive = true;
    silentStart = performance.now() - silentAt * 1000;
    songPlaying = true;
    if (soundReady) {
      songAudio.play().catch(() => {
        songPlaying = false;
        showSong();
      });
    }
    requestAnimationFrame(songFrame);
    showSong();
  }

  // Reads the song's clock and shows its mouth, lyric and position.
  function showSong() {
    if (song === null) return;
    let t = songTime();
    if (songPlaying && !soundReady && t >= song.length) {
      silentAt = song.length;
      songPlaying = false;
      t = silentAt;
    }
    const symbol = SongClock.symbolAt(song, t);
    if (songActive) state.phoneme = symbol;
    byId('song-lyric').textContent = SongClock.lyricAt(song, t);
    const slider = byId('song-position');
    slider.max = String(songLength());
    slider.value = String(t);
    byId('song-time').textContent = `${t.toFixed(2)} / ${songLength().toFixed(2)}`;
    byId('song-play').textContent = songPlaying ? say('Pause') : say('Play');
    const root = document.documentElement.dataset;
    root.songTime = t.toFixed(3);
    root.songSymbol = symbol === null ? '-' : symbol;
    root.songClock = soundReady ? 'sound' : 'silent';
    drawStage();
  }

  function songFrame() {
    showSong();
    if (songPlaying) requestAnimationFrame(songFrame);
  }

  function startSong() {
    if (song === null) return;
    byId('song').hidden = false;
    const url = SongClock.soundUrl(song.sound);
    const note = () => { byId('song-note').textContent = say('(no sound: the song runs silently)'); };
    if (url === null) {
      note();
    } else {
      songAudio.addEventListener('loadedmetadata', () => {
        // The sound takes the clock over where the page's own count stands.
        const at = songTime();
        soundReady = true;
        songAudio.currentTime = at;
        if (songPlaying) songAudio.play().catch(() => pauseSong());
        showSong();
      });
      songAudio.addEventListener('error', () => {
        soundReady = false;
        soundFailed = true;
        silentAt = Math.min(silentAt, song.length);
        note();
        showSong();
      });
      for (const event of ['seeked', 'timeupdate']) songAudio.addEventListener(event, showSong);
      // Paused or ended by the sound itself (its end, the system's media keys): the song stops.
      songAudio.addEventListener('pause', () => {
        songPlaying = false;
        silentAt = songAudio.currentTime;
        showSong();
      });
      songAudio.src = url;
    }
    byId('song-play').addEventListener('click', () => (songPlaying ? pauseSong() : playSong()));
    byId('song-position').addEventListener('input', (event) => seekSong(Number(event.target.value)));
    startSaveButton();
    showSong();
  }

  // The song's video, made in the browser from the page's own pictures and sound and offered as a
  // download. The choices stand as they are at the click; the outcome is named on the root
  // element, where the page's tests look for it.
  function startSaveButton() {
    const button = byId('save-video');
    const bar = byId('save-progress');
    const report = (outcome, text) => {
      byId('save-note').textContent = text;
      document.documentElement.dataset.saveVideo = outcome;
    };
    const cannotEncode = () => report('unsupported',
      say('This browser cannot encode a video with sound; write it with lqxgen --clip'));
    async function save() {
      if (!SaveVideo.holdsItsMedia(pictures, song.sound)) {
        report('not-embedded', say('Write the page with --embed to save a video'));
        return;
      }
      if (typeof VideoEncoder !== 'function' ||
          (SongClock.soundUrl(song.sound) !== null && typeof AudioEncoder !== 'function')) {
        cannotEncode();
        return;
      }
      const chosen = Lqx.copyState(state);
      const width = model.width !== null ? model.width : 256;
      const height = model.height !== null ? model.height : 256;
      button.disabled = true;
      bar.value = 0;
      bar.hidden = false;
      report('working', say('Making the video…'));
      try {
        let sound = null;
        const url = SongClock.soundUrl(song.sound);
        if (url !== null) {
          try {
            sound = await SaveVideo.decodeSound(url);
          } catch (e) {
            report('unsupported',
              say("This browser cannot read the song's sound; write the video with lqxgen --clip"));
            return;
          }
        }
        const codecs = await SaveVideo.chooseCodecs(globalThis, width, height,
          sound !== null ? sound.numberOfChannels : 0);
        if (codecs === null) {
          cannotEncode();
          return;
        }
        const { parts } = await SaveVideo.recordSong({
          model, state: chosen, song, sound, codecs, width, height, isShown, pictureUrl,
          progress: (fraction) => { bar.value = fraction; },
        });
        const name = SaveVideo.videoFileName(model.title || say('Untitled'));
        const link = element('a');
        link.href = URL.createObjectURL(new Blob(parts, { type: 'video/webm' }));
        link.download = name;
        document.body.append(link);
        link.click();
        link.remove();
        // The download has taken the file long before; the memory is given back then.
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        report('saved', say('Saved {file}', { file: name }));
      } catch (e) {
        const error = String((e && e.message) || e);
        report('failed', say('The video could not be made: {error}', { error }));
      } finally {
        button.disabled = false;
        bar.hidden = true;
      }
    }
    button.addEventListener('click', save);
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

  // The buttons' previews. Each is a picture of the character's full size scaled down to a
  // button: decoding hundreds of them would hold the first paint back for seconds, and the
  // browser's own lazy loading takes in every button within thousands of pixels of the view.
  // So a preview is loaded only once its button comes near the view, and only after the
  // character and its controls have been painted.
  const previewOf = new Map();  // img -> path
  let previewWatch = null;
  function showPreviews() {
    if (previewWatch === null) {
      previewWatch = new IntersectionObserver((seen) => {
        for (const { target, isIntersecting } of seen) {
          if (!isIntersecting) continue;
          previewWatch.unobserve(target);
          target.src = pictureUrl(previewOf.get(target));
        }
      }, { rootMargin: '200px' });
    }
    for (const img of previewOf.keys()) {
      if (img.isConnected && !img.hasAttribute('src')) previewWatch.observe(img);
    }
  }

  // The buttons are made once; a redraw only updates which are pressed.
  let buttonStates = [];  // [{button, isOn}]
  let firstPainted = false;
  function drawSelections() {
    const box = byId('selections');
    if (previewWatch !== null) previewWatch.disconnect();
    previewOf.clear();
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
          // An empty box of the preview's size now; the picture comes when the button nears the
          // view, after the first paint (showPreviews).
          const img = element('img');
          img.alt = '';
          img.decoding = 'async';
          previewOf.set(img, trigger.preview);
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
      row(selection.group || say('Selection {number}', { number: selection.number }), selection.items,
        (name) => selection.items[state.choices[i]] === name,
        (name) => { state.choices[i] = selection.items.indexOf(name); });
    });
    if (model.looseTriggers.length > 0) {
      row(say('In no selection'), model.looseTriggers, (name) => state.loose.get(name),
        (name) => { state.loose.set(name, !state.loose.get(name)); });
    }
    if (lines.length === 0) lines.push(element('p', 'note', say('The document offers no choices.')));
    box.replaceChildren(...lines);
    pressButtons();
    if (firstPainted) showPreviews();
  }

  function pressButtons() {
    for (const { button, isOn } of buttonStates) {
      const pressed = String(Boolean(isOn()));
      if (button.getAttribute('aria-pressed') !== pressed) button.setAttribute('aria-pressed', pressed);
    }
  }

  let usersOfFailed = null;  // who names each failed picture; found again when one settles
  function drawProblems() {
    const list = byId('problems');
    const failed = new Set([...status].filter(([, s]) => s === 'failed').map(([path]) => path));
    if (failed.size > 0 && usersOfFailed === null) {
      usersOfFailed = Lqx.pictureUsers(parsed, failed, say);
    }
    const lines = [...readProblems, ...addressProblems, ...model.problems,
      ...Lqx.pictureProblems(pictures, failed, say, writerProblems, usersOfFailed || new Map())];
    list.replaceChildren(...lines.map((line) => element('li', '', line)));
    if (lines.length === 0) list.append(element('li', 'none', say('No problems found.')));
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
    const titles = {
      mouths: say('Mouth shapes'), frames: say('Animation frames'), choices: say('Choices'),
    };
    const sections = new Map();
    const cards = Lqx.sheetStates(model, say);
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
    byId('play').textContent = playing ? say('Pause') : say('Play');
    byId('sing').textContent = singing ? say('Stop') : say('Sing');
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
    byId('clock').textContent = playing ? '' : say('paused');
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
    if (read.symbols.length > 0) notes.push(say('Sings: {symbols}', { symbols: read.symbols.join(' ') }));
    if (read.unknown.length > 0) {
      notes.push(say('not in the kana table: {kana}', { kana: read.unknown.join(' ') }));
    }
    if (unattached.length > 0) {
      notes.push(say('no mouth attached (the default shows): {symbols}',
        { symbols: unattached.join(' ') }));
    }
    byId('phoneme-note').textContent = notes.join('; ');
    if (events.length === 0) return;
    if (song !== null) {
      pauseSong();
      songActive = false;
    }
    singing = { events, start: performance.now(), end: events[events.length - 1].end };
    redraw();
  }

  function start() {
    const title = model.title || say('Untitled');
    document.title = say('{title} · preview', { title });
    byId('title').textContent = title;
    const size = model.width !== null
      ? say('{width} × {height} pixels', { width: model.width, height: model.height })
      : say('no size');
    const count = model.mouths.order.length;
    byId('facts').textContent = say('{size}, {pictures}, {selections}, {phonemes}', {
      size,
      pictures: pictures.length === 1 ? say('{count} picture', { count: 1 })
        : say('{count} pictures', { count: pictures.length }),
      selections: model.selections.length === 1 ? say('{count} selection', { count: 1 })
        : say('{count} selections', { count: model.selections.length }),
      phonemes: count === 1 ? say('{count} phoneme attached', { count })
        : say('{count} phonemes attached', { count }),
    });
    applyAddress();
    startSong();
    sizeStage(byId('stage'), 1);

    // Every picture once, in a hidden box, loaded after the character and its controls have
    // been painted (thousands of loads at once would hold the first paint back); each reports
    // whether it loaded.
    for (const picture of pictures) {
      const path = String(picture.path);
      if (picture.problem !== undefined) {
        status.set(path, 'failed');
        writerProblems.set(path, String(picture.problem));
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
          usersOfFailed = null;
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
      showSong();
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
      firstPainted = true;
      showPreviews();
      loadPictures();
    }, 0));
    settle();
    document.documentElement.dataset.ready = 'yes';
    setInterval(tick, 20);
  }

  start();
})();

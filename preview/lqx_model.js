// The preview's logic, without the DOM: reads a lip-sync document into a plain model, and
// answers what the character looks like in a given state (which triggers are on, the animation
// clock, the current phoneme). The page script draws what this module answers; Node's test runner
// tests it with a minimal DOM of its own. The texts it makes (problems, the sheet's labels) come
// from say(msgid, values), the page's words (words.js).
(function (exports) {
  'use strict';

  // The document's element names, attribute names and fixed words, the ones its writers use
  // (document_texts.js, which the build writes from document/document_texts.h).
  if (!globalThis.LqxDocumentTexts) {
    throw new Error('document_texts.js must be loaded before lqx_model.js');
  }
  const {
    kSingerConfigElement, kTitleElement, kSizeElement, kRootImageNameElement, kImagesElement,
    kImageElement, kAnimationElement, kSetElement, kTriggersElement, kTriggerElement,
    kSelectionElement, kItemElement, kMouthsElement, kDefaultElement, kAttachElement,
    kNameAttribute, kPathAttribute, kTriggerAttribute, kCountAttribute, kIntervalAttribute,
    kIndexAttribute, kImageNameAttribute, kItemTriggerAttribute, kGroupAttribute,
    kPreviewAttribute, kDefaultAttribute, kSymbolAttribute, kDefaultOn,
  } = globalThis.LqxDocumentTexts;

  // A reference of this name in a set is the mouth of the current phoneme; no entry defines it.
  const MOUTH_REFERENCE = globalThis.LqxDocumentTexts.kMouthReference;

  // The elements of Images that are entries, and the kind of entry each makes.
  const ENTRY_KINDS = new Map([
    [kImageElement, 'image'], [kAnimationElement, 'animation'], [kSetElement, 'set'],
  ]);

  // The child elements of element with the given tag name, in document order. Only childNodes,
  // nodeType, tagName, getAttribute and textContent are used, so any standards DOM will do.
  function childElements(element, tagName) {
    const found = [];
    if (!element) return found;
    const nodes = element.childNodes;
    for (let i = 0; i < nodes.length; i++) {
      const node = nodes[i];
      if (node.nodeType === 1 && (tagName === undefined || node.tagName === tagName)) {
        found.push(node);
      }
    }
    return found;
  }

  function firstChild(element, tagName) {
    return childElements(element, tagName)[0] || null;
  }

  function attribute(element, name) {
    const value = element.getAttribute(name);
    return value === null || value === undefined ? null : String(value);
  }

  // Decimal digits only: "1e1", "-1" and " 3" are not indices.
  function parseIndex(text) {
    return text !== null && /^[0-9]+$/.test(text) ? Number(text) : NaN;
  }

  // The references of a set or animation, in index order; references whose index is not a number
  // follow in document order (and are listed as problems).
  function readReferences(element, name, problem) {
    const refs = childElements(element, kImageElement).map((ref, position) => {
      const indexText = attribute(ref, kIndexAttribute);
      const index = parseIndex(indexText);
      if (Number.isNaN(index)) {
        problem('{element} {name}: the reference at position {position} has the index "{index}", ' +
                'which is not a number', { element: element.tagName, name, position: position + 1,
          index: indexText === null ? '' : indexText });
      }
      return { index, imageName: attribute(ref, kImageNameAttribute) || '', position };
    });
    refs.sort((a, b) => {
      const ai = Number.isNaN(a.index) ? Infinity : a.index;
      const bi = Number.isNaN(b.index) ? Infinity : b.index;
      return ai !== bi ? ai - bi : a.position - b.position;
    });
    return refs;
  }

  function readEntry(element, problem) {
    const name = attribute(element, kNameAttribute) || '';
    const entry = {
      kind: ENTRY_KINDS.get(element.tagName),
      name,
      trigger: attribute(element, kTriggerAttribute),
      path: null,
      refs: [],
    };
    if (entry.kind === 'image') {
      entry.path = attribute(element, kPathAttribute);
    } else {
      entry.refs = readReferences(element, name, problem);
    }
    if (entry.kind === 'animation') {
      const tag = kAnimationElement;
      entry.count = parseIndex(attribute(element, kCountAttribute));
      entry.interval = Number(attribute(element, kIntervalAttribute));
      if (!(entry.count > 0)) {
        problem('{element} {name}: count "{count}" is not a positive number; it shows its first ' +
                'picture only', { element: tag, name, count: attribute(element, kCountAttribute) || '' });
        entry.count = 1;
      }
      if (!(entry.interval > 0) || !Number.isFinite(entry.interval)) {
        problem('{element} {name}: interval "{interval}" is not a positive number of seconds; it ' +
                'does not move', { element: tag, name,
          interval: attribute(element, kIntervalAttribute) || '' });
        entry.interval = Infinity;
      }
      for (const ref of entry.refs) {
        if (ref.index >= entry.count) {
          problem('{element} {name}: the picture at step {step} lies beyond its {count} steps and ' +
                  'is never shown', { element: tag, name, step: ref.index, count: entry.count });
        }
      }
      entry.steps = stepTable(entry);
    }
    return entry;
  }

  // The picture of every step of an animation: the frame at that index, or, for a step without
  // one, the last frame shown before it. The cycle repeats, so steps before the first frame show
  // the cycle's last frame. null for every step when the animation has no frame.
  function stepTable(animation) {
    const count = animation.count;
    const frames = new Array(count).fill(null);
    for (const ref of animation.refs) {
      if (ref.index < count && frames[ref.index] === null) frames[ref.index] = ref.imageName;
    }
    let last = null;
    for (let i = count - 1; i >= 0 && last === null; i--) last = frames[i];
    const steps = [];
    for (let i = 0; i < count; i++) {
      if (frames[i] !== null) last = frames[i];
      steps.push(last);
    }
    return steps;
  }

  // Builds the model of a parsed document (a DOM Document or its root element); its problems are
  // lines in the words of say.
  function buildModel(doc, say) {
    const problems = [];
    const problem = (msgid, values) => problems.push(say(msgid, values));
    const root = doc && doc.documentElement !== undefined ? doc.documentElement : doc;
    if (!root || root.tagName !== kSingerConfigElement) {
      const found = root ? root.tagName : say('nothing');
      problem("the document's root element is {found}, not {element}",
        { found, element: kSingerConfigElement });
    }
    const text = (tag) => {
      const element = firstChild(root, tag);
      return element ? String(element.textContent) : null;
    };
    const sizeText = text(kSizeElement) || '';
    const sizeMatch = /^([0-9]+),([0-9]+)$/.exec(sizeText);
    if (!sizeMatch) {
      problem('{element} "{text}" is not WIDTH,HEIGHT; the stage takes the size of its pictures',
        { element: kSizeElement, text: sizeText });
    }
    const model = {
      title: text(kTitleElement) || '',
      width: sizeMatch ? Number(sizeMatch[1]) : null,
      height: sizeMatch ? Number(sizeMatch[2]) : null,
      rootName: text(kRootImageNameElement),
      entries: new Map(),
      triggers: [],
      triggerNames: new Set(),
      // name -> the first Trigger of that name (with a preview, if any has one), and name ->
      // [[selection, position]]: every lookup by name is one step, so that a character of
      // thousands of choices is read and drawn in linear time.
      triggerByName: new Map(),
      placesOf: new Map(),
      groupOfName: new Map(),  // name -> the first non-empty group of a Trigger of that name
      defaultNames: new Set(),  // names of Triggers marked default
      selections: [],
      looseTriggers: [],
      mouths: { defaultName: null, attach: new Map(), order: [] },
      problems,
    };

    const images = firstChild(root, kImagesElement);
    for (const element of childElements(images)) {
      if (!ENTRY_KINDS.has(element.tagName)) continue;
      const entry = readEntry(element, problem);
      if (model.entries.has(entry.name)) {
        problem('two entries are named {name}; the first one is used', { name: entry.name });
        continue;
      }
      model.entries.set(entry.name, entry);
    }

    const triggers = firstChild(root, kTriggersElement);
    for (const element of childElements(triggers, kTriggerElement)) {
      const trigger = {
        name: attribute(element, kNameAttribute) || '',
        group: attribute(element, kGroupAttribute) || '',
        preview: attribute(element, kPreviewAttribute),
        isDefault: attribute(element, kDefaultAttribute) === kDefaultOn,
      };
      model.triggers.push(trigger);
      model.triggerNames.add(trigger.name);
      const known = model.triggerByName.get(trigger.name);
      if (!known || (!known.preview && trigger.preview)) model.triggerByName.set(trigger.name, trigger);
      if (trigger.group !== '' && !model.groupOfName.has(trigger.name)) {
        model.groupOfName.set(trigger.name, trigger.group);
      }
      if (trigger.isDefault) model.defaultNames.add(trigger.name);
    }
    const inSelection = new Set();
    childElements(triggers, kSelectionElement).forEach((element, number) => {
      const items = [];
      for (const item of childElements(element, kItemElement)) {
        const name = attribute(item, kItemTriggerAttribute) || '';
        if (!model.triggerNames.has(name)) {
          problem('selection {number}: the item {name} names no {element}; it has no button and ' +
                  'counts as on', { number: number + 1, name, element: kTriggerElement });
          continue;
        }
        if (!model.placesOf.has(name)) model.placesOf.set(name, []);
        model.placesOf.get(name).push([model.selections.length, items.length]);
        items.push(name);
        inSelection.add(name);
      }
      model.selections.push({ number: number + 1, items, group: groupOf(model, items) });
    });
    const looseSeen = new Set();
    for (const trigger of model.triggers) {
      if (!inSelection.has(trigger.name) && !looseSeen.has(trigger.name)) {
        looseSeen.add(trigger.name);
        model.looseTriggers.push(trigger.name);
      }
    }

    const mouths = firstChild(root, kMouthsElement);
    const defaultMouth = firstChild(mouths, kDefaultElement);
    if (defaultMouth) model.mouths.defaultName = attribute(defaultMouth, kImageNameAttribute);
    for (const attach of childElements(mouths, kAttachElement)) {
      const symbol = attribute(attach, kSymbolAttribute) || '';
      if (model.mouths.attach.has(symbol)) continue;
      model.mouths.attach.set(symbol, attribute(attach, kImageNameAttribute) || '');
      model.mouths.order.push(symbol);
    }

    checkReferences(model, problem);
    return model;
  }

  // The group of a selection, as its triggers tell it (the document gives selections no name).
  function groupOf(model, items) {
    const named = items.find((name) => model.groupOfName.has(name));
    return named === undefined ? '' : model.groupOfName.get(named);
  }

  // Lists references to names that nothing defines, sets that contain themselves, and entries
  // that name no picture although something shows them.
  function checkReferences(model, problem) {
    const defined = (name) => model.entries.has(name);
    if (model.rootName === null) {
      problem('the document has no {element}; nothing is drawn', { element: kRootImageNameElement });
    } else if (!defined(model.rootName)) {
      problem('{element} {name}: nothing defines that name; nothing is drawn',
        { element: kRootImageNameElement, name: model.rootName });
    }
    for (const entry of model.entries.values()) {
      for (const ref of entry.refs) {
        if (ref.imageName === MOUTH_REFERENCE && entry.kind === 'set') continue;
        if (!defined(ref.imageName)) {
          problem('{element} {name}: refers to {target}, which nothing defines', {
            element: entry.kind === 'set' ? kSetElement : kAnimationElement,
            name: entry.name,
            target: ref.imageName,
          });
        }
      }
    }
    if (model.mouths.defaultName === null) {
      problem('{element}: there is no {default} mouth; between phonemes no mouth is drawn',
        { element: kMouthsElement, default: kDefaultElement });
    } else if (!defined(model.mouths.defaultName)) {
      problem('{element}: the {default} refers to {name}, which nothing defines',
        { element: kMouthsElement, default: kDefaultElement, name: model.mouths.defaultName });
    }
    for (const symbol of model.mouths.order) {
      const name = model.mouths.attach.get(symbol);
      if (!defined(name)) {
        problem('{element}: the phoneme {symbol} refers to {name}, which nothing defines',
          { element: kMouthsElement, symbol, name });
      }
    }
    const used = usedNames(model);
    for (const entry of model.entries.values()) {
      if (entry.kind === 'image' && (entry.path === null || entry.path === '') && used.has(entry.name)) {
        problem('{element} {name}: names no picture, so it draws nothing',
          { element: kImageElement, name: entry.name });
      }
    }
    // A set or animation that contains itself, directly or through others.
    const state = new Map();  // name -> 'visiting' | 'done'
    const visit = (name, trail) => {
      const entry = model.entries.get(name);
      if (!entry || state.get(name) === 'done') return;
      if (state.get(name) === 'visiting') {
        problem('{trail}: contains itself; the inner one is not drawn',
          { trail: trail.concat(name).join(' → ') });
        return;
      }
      state.set(name, 'visiting');
      for (const ref of entry.refs) visit(ref.imageName, trail.concat(name));
      state.set(name, 'done');
    };
    for (const name of model.entries.keys()) visit(name, []);
  }

  // The names something draws: the mouths and every reference of a set or animation.
  function usedNames(model) {
    const used = new Set(model.mouths.attach.values());
    if (model.mouths.defaultName !== null) used.add(model.mouths.defaultName);
    for (const entry of model.entries.values()) {
      for (const ref of entry.refs) used.add(ref.imageName);
    }
    return used;
  }

  // The state a page starts in: each selection's default trigger (the first marked default,
  // else its first trigger), triggers outside every selection on when marked default, the
  // animation clock at 0 and no phoneme.
  function initialState(model) {
    const choices = model.selections.map((selection) => {
      if (selection.items.length === 0) return -1;
      const marked = selection.items.findIndex((name) => model.defaultNames.has(name));
      return marked >= 0 ? marked : 0;
    });
    const loose = new Map();
    for (const name of model.looseTriggers) {
      loose.set(name, model.defaultNames.has(name));
    }
    return { choices, loose, time: 0, steps: new Map(), phoneme: null };
  }

  function copyState(state) {
    return {
      choices: state.choices.slice(),
      loose: new Map(state.loose),
      time: state.time,
      steps: new Map(state.steps),
      phoneme: state.phoneme,
    };
  }

  // A trigger is on when it is the choice of a selection that holds it, when it stands in no
  // selection and is switched on, or when no Trigger defines it (then there is nothing to switch).
  function isTriggerOn(model, state, name) {
    if (name === null || name === '' || !model.triggerNames.has(name)) return true;
    if (state.loose.has(name)) return state.loose.get(name);
    return (model.placesOf.get(name) || []).some(([i, at]) => state.choices[i] === at);
  }

  // Turns a trigger on: it becomes the choice of every selection that holds it; outside every
  // selection it is switched on (on is false: off). Returns false when nothing offers the name.
  function choose(model, state, name, on = true) {
    let found = false;
    // The first place of the name in each selection that holds it.
    const chosen = new Set();
    for (const [i, at] of model.placesOf.get(name) || []) {
      if (chosen.has(i)) continue;
      chosen.add(i);
      state.choices[i] = at;
      found = true;
    }
    if (state.loose.has(name)) {
      state.loose.set(name, on);
      found = true;
    }
    return found;
  }

  // The step an animation shows: pinned by state.steps, else from the clock.
  function animationStep(entry, state) {
    if (state.steps.has(entry.name)) return state.steps.get(entry.name) % entry.count;
    if (!Number.isFinite(entry.interval)) return 0;
    return Math.floor(state.time / entry.interval + 1e-9) % entry.count;
  }

  // The mouth for a phoneme: its attachment, else the default (also when no phoneme is sung).
  function mouthImageName(model, symbol) {
    if (symbol !== null && symbol !== undefined && model.mouths.attach.has(symbol)) {
      return model.mouths.attach.get(symbol);
    }
    return model.mouths.defaultName;
  }

  // The pictures to draw, bottom first: [{path, name}]. Walks the root set's references in index
  // order; a set draws those references whose trigger is on (or that have none).
  function compose(model, state) {
    const layers = [];
    const walk = (name, trail) => {
      if (name === MOUTH_REFERENCE && !model.entries.has(name)) {
        const mouth = mouthImageName(model, state.phoneme);
        if (mouth !== null) walk(mouth, trail);
        return;
      }
      const entry = model.entries.get(name);
      if (!entry || trail.includes(name)) return;
      if (!isTriggerOn(model, state, entry.trigger)) return;
      const inner = trail.concat(name);
      if (entry.kind === 'image') {
        if (entry.path) layers.push({ path: entry.path, name: entry.name });
      } else if (entry.kind === 'animation') {
        const frame = entry.steps[animationStep(entry, state)];
        if (frame !== null) walk(frame, inner);
      } else {
        for (const ref of entry.refs) walk(ref.imageName, inner);
      }
    };
    if (model.rootName !== null) walk(model.rootName, []);
    return layers;
  }

  // Every state the sheet shows, each with the other parts at their defaults: the mouth of every
  // mouth image (with the phonemes that use it), every frame of every animation, and every choice
  // of every selection and of every trigger outside them, labelled in the words of say.
  // [{section, label, state}]
  function sheetStates(model, say) {
    const base = initialState(model);
    const cards = [];
    const mouthNames = [];
    if (model.mouths.defaultName !== null) mouthNames.push(model.mouths.defaultName);
    for (const symbol of model.mouths.order) {
      const name = model.mouths.attach.get(symbol);
      if (!mouthNames.includes(name)) mouthNames.push(name);
    }
    for (const name of mouthNames) {
      const symbols = model.mouths.order.filter((s) => model.mouths.attach.get(s) === name);
      const state = copyState(base);
      state.phoneme = symbols.length > 0 ? symbols[0] : null;
      const values = { name, symbols: symbols.join(' ') };
      let label = say('{name}: {symbols}', values);
      if (name === model.mouths.defaultName) {
        label = symbols.length > 0 ? say('{name}: {symbols}, default', values)
          : say('{name}: default', values);
      }
      cards.push({ section: 'mouths', label, state });
    }
    for (const entry of model.entries.values()) {
      if (entry.kind !== 'animation') continue;
      for (const ref of entry.refs) {
        if (ref.index >= entry.count) continue;
        const state = copyState(base);
        if (entry.trigger !== null) choose(model, state, entry.trigger);
        state.steps.set(entry.name, ref.index);
        const label = say('{animation} step {step}: {image}',
          { animation: entry.name, step: ref.index, image: ref.imageName });
        cards.push({ section: 'frames', label, state });
      }
    }
    model.selections.forEach((selection, i) => {
      selection.items.forEach((name, at) => {
        const state = copyState(base);
        state.choices[i] = at;
        const label = selection.group ? say('{group}: {name}', { group: selection.group, name })
          : say('selection {number}: {name}', { number: selection.number, name });
        cards.push({ section: 'choices', label, state });
      });
    });
    for (const name of model.looseTriggers) {
      for (const on of [true, false]) {
        const state = copyState(base);
        state.loose.set(name, on);
        const label = on ? say('{name} on', { name }) : say('{name} off', { name });
        cards.push({ section: 'choices', label, state });
      }
    }
    return cards;
  }

  // The pictures as the page writer listed them in the page: {paths: [path], data: [[index,
  // data URL]], problems: [[index, reason]]}, the document's pictures once each. Returns
  // [{path, data?, problem?}]; anything of another shape is left out.
  function readPictureList(listed) {
    const paths = listed && Array.isArray(listed.paths) ? listed.paths : [];
    const pictures = paths.map((path) => ({ path: String(path) }));
    const each = (pairs, key) => {
      for (const pair of Array.isArray(pairs) ? pairs : []) {
        if (Array.isArray(pair) && pictures[pair[0]] !== undefined) {
          pictures[pair[0]][key] = String(pair[1]);
        }
      }
    };
    each(listed && listed.data, 'data');
    each(listed && listed.problems, 'problem');
    return pictures;
  }

  // Who names each of paths in a parsed document, in document order, as the page writer finds
  // the pictures: "Image NAME" for an Image's path, "the preview of NAME" for a Trigger's
  // preview, in the words of say. A Map path -> [user]; asked only for pictures that failed, so a
  // document of thousands of pictures is walked once and only when something is wrong.
  function pictureUsers(doc, paths, say) {
    const users = new Map([...paths].map((path) => [path, []]));
    const root = doc && doc.documentElement !== undefined ? doc.documentElement : doc;
    const visit = (element) => {
      const isImage = element.tagName === kImageElement;
      if (isImage || element.tagName === kTriggerElement) {
        const path = attribute(element, isImage ? kPathAttribute : kPreviewAttribute);
        if (path !== null && users.has(path)) {
          const name = attribute(element, kNameAttribute) || '';
          users.get(path).push(isImage ? say('{element} {name}', { element: kImageElement, name })
            : say('the preview of {name}', { name }));
        }
      }
      for (const child of childElements(element)) visit(child);
    };
    if (root && users.size > 0) visit(root);
    return users;
  }

  // A problem line for every picture that did not load, in the words of say. pictures is the page
  // writer's list (readPictureList); failed is a Set of paths, problems a Map path -> the line
  // the writer gave it (with its path), users a Map path -> who names it (pictureUsers).
  function pictureProblems(pictures, failed, say, problems = new Map(), users = new Map()) {
    return pictures.filter((picture) => failed.has(picture.path)).map((picture) => {
      const problem = problems.get(picture.path) ||
        say('{path}: missing or does not load', { path: picture.path });
      return say('{problem} ({users})',
        { problem, users: (users.get(picture.path) || []).join(', ') });
    });
  }

  // The fixed state of a page address: #bare&still&phoneme=a&choose=angry,blush, and t=1.25 for
  // a moment of the page's song in seconds (anything but a plain decimal number is ignored). Names
  // and symbols are percent-decoded; "&", "," and "%" in them are written %26, %2C and %25.
  function parseAddress(hash) {
    const address = { bare: false, still: false, phoneme: null, choose: [], time: null };
    const text = String(hash || '').replace(/^#/, '');
    for (const part of text.split('&')) {
      if (part === '') continue;
      const eq = part.indexOf('=');
      const key = decode(eq < 0 ? part : part.slice(0, eq));
      const value = eq < 0 ? null : part.slice(eq + 1);
      if (key === 'bare') address.bare = true;
      else if (key === 'still') address.still = true;
      else if (key === 'phoneme' && value !== null) address.phoneme = decode(value);
      else if (key === 't' && value !== null && /^[0-9]+(\.[0-9]+)?$/.test(value)) {
        address.time = Number(value);
      }
      else if (key === 'choose' && value !== null) {
        // Split before decoding, so that a name may hold a comma written as %2C.
        address.choose.push(...value.split(',').filter((name) => name !== '').map(decode));
      }
    }
    return address;
  }

  function decode(text) {
    try {
      return decodeURIComponent(text);
    } catch (e) {
      return text;
    }
  }

  exports.MOUTH_REFERENCE = MOUTH_REFERENCE;
  exports.buildModel = buildModel;
  exports.stepTable = stepTable;
  exports.initialState = initialState;
  exports.copyState = copyState;
  exports.isTriggerOn = isTriggerOn;
  exports.choose = choose;
  exports.animationStep = animationStep;
  exports.mouthImageName = mouthImageName;
  exports.compose = compose;
  exports.sheetStates = sheetStates;
  exports.readPictureList = readPictureList;
  exports.pictureUsers = pictureUsers;
  exports.pictureProblems = pictureProblems;
  exports.parseAddress = parseAddress;
})(typeof module === 'object' && module.exports ? module.exports : (globalThis.LqxModel = {}));

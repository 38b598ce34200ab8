// The preview's logic on the sample character's document and on a hand-edited one.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { parseXml } = require('./mini_dom.js');
const Lqx = require('../lqx_model.js');
const { pageWords } = require('./po_table.js');

const repo = path.join(__dirname, '..', '..');
const read = (file) => parseXml(fs.readFileSync(file, 'utf8'));
// The model's texts in English, as the English page shows them.
const { say } = pageWords('en');
const sample = Lqx.buildModel(read(path.join(repo, 'examples', 'sample.lqx.expected')), say);
const hand = Lqx.buildModel(read(path.join(__dirname, 'hand_edited.lqx')), say);

function paths(model, edit = () => {}) {
  const state = Lqx.initialState(model);
  edit(state);
  return Lqx.compose(model, state).map((layer) => layer.path);
}

test('the sample draws back, the group sets in root order with their triggers on, then fore', () => {
  const cases = [
    ['defaults', () => {},
      ['base', 'brow_normal', 'cheek_blush', 'eye_open', 'mouth_n', 'fore']],
    ['angry and a', (s) => { Lqx.choose(sample, s, 'angry'); s.phoneme = 'a'; },
      ['base', 'brow_angry', 'cheek_blush', 'eye_open', 'mouth_a', 'fore']],
    ['dark blink and k', (s) => { Lqx.choose(sample, s, '瞬き(暗)'); s.phoneme = 'k'; },
      ['base', 'brow_normal', 'cheek_blush', 'eye_opendark', 'mouth_o', 'fore']],
    ['still eye opendark and M', (s) => { Lqx.choose(sample, s, 'opendark'); s.phoneme = 'M'; },
      ['base', 'brow_normal', 'cheek_blush', 'eye_opendark', 'mouth_u', 'fore']],
    ['the blink closed at step 9', (s) => { s.time = 9 * 0.15; },
      ['base', 'brow_normal', 'cheek_blush', 'eye_close', 'mouth_n', 'fore']],
  ];
  for (const [label, edit, expected] of cases) {
    assert.deepEqual(paths(sample, edit), expected.map((name) => `sample/${name}.png`), label);
  }
});

test('the sample: selections start at the default or the first, and nothing is wrong', () => {
  const state = Lqx.initialState(sample);
  assert.deepEqual(sample.selections.map((s) => s.items),
    [['angry', 'normal'], ['blush'], ['瞬き', '瞬き(暗)', 'opendark', 'open'], []]);
  assert.deepEqual(sample.selections.map((s) => s.group), ['brow', 'cheek', 'eye', '']);
  assert.deepEqual(state.choices, [1, 0, 0, -1]);
  // The lip-flap trigger is defined by no Trigger element: no control, always on.
  assert.equal(Lqx.isTriggerOn(sample, state, '口パク'), true);
  assert.equal(Lqx.isTriggerOn(sample, state, 'angry'), false);
  assert.deepEqual(sample.looseTriggers, []);
  assert.deepEqual(sample.problems, []);
  assert.equal(sample.title, 'sample');
  assert.deepEqual([sample.width, sample.height], [256, 256]);
});

test("the blink's step table: 33 steps every 0.15 s, steps without a picture keep the last one", () => {
  const blink = sample.entries.get('eye_自動');
  const expected = Array(33).fill('auto_eye_open');
  expected[8] = 'auto_eye_thin';
  expected[9] = 'auto_eye_close';
  expected[10] = 'auto_eye_thin';
  assert.deepEqual(blink.steps, expected);
  const state = Lqx.initialState(sample);
  for (const [time, step] of [[0, 0], [0.149, 0], [0.15, 1], [8 * 0.15, 8], [33 * 0.15, 0], [34 * 0.15, 1]]) {
    state.time = time;
    assert.equal(Lqx.animationStep(blink, state), step, `time ${time}`);
  }
  // Before its first picture a cycle shows the last one of the cycle; a step past count is unused.
  assert.deepEqual(hand.entries.get('wink').steps,
    ['frame_b', 'frame_b', 'frame_a', 'frame_a', 'frame_b', 'frame_b']);
});

test('phoneme to mouth: the Attach of the symbol, else the Default', () => {
  const cases = [['a', 'a'], ['i', 'i'], ['M', 'u'], ['k', 'xo'], ["k'", 'i'], ['S', 'i'], ['s', 'xo'],
    ['h\\', 'xo'], ["p\\'", 'xo'], ['N\\', 'nn'], ['J', 'nn'], ['j', 'xo'],
    ['A', 'nn'], ['pau', 'nn'], ['', 'nn'], [null, 'nn']];
  for (const [symbol, image] of cases) {
    assert.equal(Lqx.mouthImageName(sample, symbol), image, `symbol ${symbol}`);
  }
  assert.equal(sample.mouths.order.length, 41);
  assert.equal(Lqx.mouthImageName(hand, 'o'), 'm_round');
  assert.equal(Lqx.mouthImageName(hand, 'e'), 'm_shut');
});

test('a hand-edited document: index order, duplicate defaults, loose triggers, entities', () => {
  assert.equal(hand.title, 'hand & edited あ');
  // Root references out of document order, the undefined "ghost" draws nothing, the set with the
  // undefined trigger 口パク draws its mouth, the blink starts on the cycle's last frame.
  assert.deepEqual(paths(hand), ['back', 'hat_blue', 'frame_b', 'm_shut', 'glasses', 'fore']
    .map((name) => `parts/${name}.png`));
  assert.deepEqual(paths(hand, (s) => {
    Lqx.choose(hand, s, 'red');
    Lqx.choose(hand, s, 'glasses', false);
    s.phoneme = 'a';
    s.time = 1;
  }), ['parts/back.png', 'parts/hat red.png', 'parts/frame_a.png', 'parts/m_open.png', 'parts/fore.png']);
  assert.deepEqual(hand.looseTriggers, ['glasses']);
  assert.deepEqual(hand.selections.map((s) => s.items), [['red', 'blue'], ['ウインク']]);
  assert.equal(Lqx.choose(hand, Lqx.initialState(hand), 'phantom'), false);
});

test('undefined references, self-containing sets and pictureless entries are problems', () => {
  assert.deepEqual(hand.problems, [
    'Animation wink: the picture at step 9 lies beyond its 6 steps and is never shown',
    'selection 1: the item phantom names no Trigger; it has no button and counts as on',
    'Set root: refers to ghost, which nothing defines',
    'Mouths: the phoneme o refers to m_round, which nothing defines',
    'Image m_none: names no picture, so it draws nothing',
    'loop → loop_b → loop: contains itself; the inner one is not drawn',
  ]);
  const broken = Lqx.buildModel(parseXml('<SingerConfig><Size>x</Size><Images>' +
    '<Animation name="z" count="0" interval="fast"><Image index="a" imageName="q"/></Animation>' +
    '</Images></SingerConfig>'), say);
  assert.deepEqual(broken.problems, [
    'Size "x" is not WIDTH,HEIGHT; the stage takes the size of its pictures',
    'Animation z: the reference at position 1 has the index "a", which is not a number',
    'Animation z: count "0" is not a positive number; it shows its first picture only',
    'Animation z: interval "fast" is not a positive number of seconds; it does not move',
    'the document has no RootImageName; nothing is drawn',
    'Animation z: refers to q, which nothing defines',
    'Mouths: there is no Default mouth; between phonemes no mouth is drawn',
  ]);
  assert.deepEqual(Lqx.compose(broken, Lqx.initialState(broken)), []);
  const notOurs = Lqx.buildModel(parseXml('<html><body/></html>'), say);
  assert.equal(notOurs.problems[0], "the document's root element is html, not SingerConfig");
});

test('missing pictures are listed by path with who names them in the document', () => {
  // The page writer lists the pictures (its own tests check the list); the page names those
  // that failed, in the list's order, with the reason when the writer gave one, and finds who
  // names them in the document.
  const pictures = Lqx.readPictureList({
    paths: ['sample/base.png', 'sample/mouth_a.png', 'sample/eye_open_p.png', 7],
    data: [[0, 'data:image/png;base64,AAAA'], [9, 'data:nowhere'], 'junk'],
    problems: [[2, 'not a PNG picture']],
  });
  assert.deepEqual(pictures, [
    { path: 'sample/base.png', data: 'data:image/png;base64,AAAA' },
    { path: 'sample/mouth_a.png' },
    { path: 'sample/eye_open_p.png', problem: 'not a PNG picture' },
    { path: '7' },
  ]);
  assert.deepEqual(Lqx.readPictureList(undefined), []);

  const failed = new Set(['sample/eye_open_p.png', 'sample/mouth_a.png']);
  const users = Lqx.pictureUsers(read(path.join(repo, 'examples', 'sample.lqx.expected')), failed, say);
  assert.deepEqual(Lqx.pictureProblems(pictures, failed, say,
    new Map([['sample/eye_open_p.png', 'sample/eye_open_p.png: not a PNG picture']]), users), [
    'sample/mouth_a.png: missing or does not load (Image a, Image aa)',
    'sample/eye_open_p.png: not a PNG picture (the preview of 瞬き, the preview of open)',
  ]);
  assert.deepEqual(Lqx.pictureProblems(pictures, new Set(), say), []);
  // An Image without a name is still a user; a reference (no path) is not.
  const bare = parseXml('<SingerConfig><Images><Image path="x.png"/><Set name="s">' +
    '<Image index="0" imageName="x"/></Set></Images></SingerConfig>');
  assert.deepEqual([...Lqx.pictureUsers(bare, ['x.png'], say)], [['x.png', ['Image ']]]);
});

test('the sheet shows every mouth, every blink frame and every choice', () => {
  const cards = Lqx.sheetStates(sample, say);
  const bySection = (section) => cards.filter((c) => c.section === section);
  assert.deepEqual(bySection('mouths').map((c) => c.label.split(':')[0]),
    ['nn', 'a', 'i', 'u', 'e', 'o', 'xo']);
  assert.equal(bySection('frames').length, 10);
  assert.deepEqual(bySection('choices').map((c) => c.label), ['brow: angry', 'brow: normal',
    'cheek: blush', 'eye: 瞬き', 'eye: 瞬き(暗)', 'eye: opendark', 'eye: open']);
  // A dark blink frame is drawn with its trigger chosen and its step pinned; the rest at defaults.
  const darkClose = bySection('frames').find((c) => c.label === 'eye_自動(暗) step 9: auto_eye_close');
  assert.deepEqual(Lqx.compose(sample, darkClose.state).map((l) => l.name),
    ['back', 'brow_normal', 'cheek_blush', 'auto_eye_close', 'nn', 'fore']);
  const uMouth = bySection('mouths').find((c) => c.label.startsWith('u:'));
  assert.equal(uMouth.label, 'u: M 4');
  assert.ok(Lqx.compose(sample, uMouth.state).some((l) => l.path === 'sample/mouth_u.png'));
});

test('the address: bare, still, phoneme, choose and t, combined with &', () => {
  const cases = [
    ['', { bare: false, still: false, phoneme: null, choose: [] }],
    ['#bare&still&phoneme=a&choose=angry', { bare: true, still: true, phoneme: 'a', choose: ['angry'] }],
    ['#choose=angry,blush&choose=%E7%9E%AC%E3%81%8D(%E6%9A%97)&phoneme=h%5C',
      { bare: false, still: false, phoneme: 'h\\', choose: ['angry', 'blush', '瞬き(暗)'] }],
    ['#phoneme=%&bare&unknown=1', { bare: true, still: false, phoneme: '%', choose: [] }],
    ['#choose=a%2Cb%26c,d&phoneme=%3C%2Fscript%3E',
      { bare: false, still: false, phoneme: '</script>', choose: ['a,b&c', 'd'] }],
    ['#t=1.25&still', { bare: false, still: true, phoneme: null, choose: [], time: 1.25 }],
    ['#still&t=0', { bare: false, still: true, phoneme: null, choose: [], time: 0 }],
    ['#t=12', { bare: false, still: false, phoneme: null, choose: [], time: 12 }],
  ];
  for (const [hash, expected] of cases) {
    assert.deepEqual(Lqx.parseAddress(hash), { time: null, ...expected }, hash);
  }
  // Not a moment: the song is left where it is.
  for (const hash of ['#t=', '#t=-1', '#t=1e3', '#t=.5', '#t=1.', '#t=Infinity', '#t=0x10', '#t']) {
    assert.equal(Lqx.parseAddress(hash).time, null, hash);
  }
});

test("in Japanese: the model's problems, the sheet's labels and the pictures' problems", () => {
  const ja = pageWords('ja').say;
  const model = Lqx.buildModel(read(path.join(__dirname, 'hand_edited.lqx')), ja);
  assert.deepEqual(model.problems.slice(0, 3), [
    'Animation wink: ステップ 9 の画像は 6 ステップの外にあるので、表示されることはありません',
    '選択 1: 項目 phantom に当たる Trigger がありません。ボタンはなく、オンとみなします',
    'Set root: どこにも定義されていない ghost を参照しています',
  ]);
  assert.equal(model.problems.length, hand.problems.length);
  const labels = Lqx.sheetStates(sample, ja).map((card) => card.label);
  for (const label of ["nn: N N' n J b b' p p' m m' N\\、既定", 'u: M 4', 'eye_自動(暗) ステップ 9: auto_eye_close', 'brow: angry']) {
    assert.ok(labels.includes(label), label);
  }
  const handLabels = Lqx.sheetStates(hand, ja).map((card) => card.label);
  for (const label of ['m_shut: 既定', 'glasses オン', 'glasses オフ']) {
    assert.ok(handLabels.includes(label), label);
  }
  const pictures = Lqx.readPictureList({ paths: ['sample/mouth_a.png'] });
  const failed = new Set(['sample/mouth_a.png']);
  const users = Lqx.pictureUsers(read(path.join(repo, 'examples', 'sample.lqx.expected')), failed, ja);
  assert.deepEqual(Lqx.pictureProblems(pictures, failed, ja, new Map(), users), [
    'sample/mouth_a.png: ファイルがないか、読み込めません (使っているもの: Image 要素 a, Image 要素 aa)',
  ]);
});

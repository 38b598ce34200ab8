// Kana to X-SAMPA phonemes, syllables and the timing of a sung line.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const Phonemes = require('../phonemes.js');

test('kana become the phonemes of a Japanese singing voice', () => {
  const cases = [
    ['あいうえお', 'a i M e o'],
    ['さくら', 's a k M 4 a'],
    ['サクラ', 's a k M 4 a'],
    ['きゃりー', "k' a 4' i i"],
    ['がっこう', 'g a cl k o M'],
    ['ふじ', 'p\\ M dZ i'],
    ['ちょっと', 'tS o cl t o'],
    ['しんじゅく', 'S i N\\ dZ M k M'],
    ['ヴァイオリン', "b a i o 4' i N\\"],
    ['ひゃく、にゃ', 'C a k M pau J a'],
    ['てぃー', "t' i i"],
    ['ーあ', 'pau a'],
    ['a k o', 'a k o'],
    ["p\\' N\\  h\\", "p\\' N\\ h\\"],
    ['あ k', 'a k'],
  ];
  for (const [text, symbols] of cases) {
    const read = Phonemes.readPhonemes(text);
    assert.deepEqual(read.symbols.join(' '), symbols, text);
    assert.deepEqual(read.unknown, [], text);
  }
  assert.deepEqual(Phonemes.readPhonemes('あゟ').unknown, ['ゟ']);
});

test('every symbol the kana table makes has a mouth in the sample, apart from the rests', () => {
  const sample = fs.readFileSync(path.join(__dirname, '..', '..', 'examples', 'sample.lqx.expected'), 'utf8');
  const attached = new Set([...sample.matchAll(/symbol="([^"]*)"/g)].map((m) => m[1].replace(/&apos;/g, "'")));
  for (const [kana, symbols] of Phonemes.KANA_PHONEMES) {
    for (const symbol of symbols.split(' ')) {
      if (!Phonemes.RESTS.has(symbol)) assert.ok(attached.has(symbol), `${kana}: ${symbol}`);
    }
  }
});

test('syllables end at a vowel or ん; rests and trailing consonants stand alone', () => {
  assert.deepEqual(Phonemes.syllables(['k', 'a', 'N\\', 'pau', 'tS', 'i', 's']),
    [['k', 'a'], ['N\\'], ['pau'], ['tS', 'i'], ['s']]);
});

test('a line is sung one syllable a beat, consonants a quarter beat', () => {
  const events = Phonemes.timeline(['k', 'a', 'i', 's'], 120);  // a beat is 0.5 s
  assert.deepEqual(events, [
    { start: 0, end: 0.125, symbol: 'k' },
    { start: 0.125, end: 0.5, symbol: 'a' },
    { start: 0.5, end: 1, symbol: 'i' },
    { start: 1, end: 1.5, symbol: 's' },
  ]);
  assert.equal(Phonemes.symbolAt(events, 0.1), 'k');
  assert.equal(Phonemes.symbolAt(events, 0.7), 'i');
  assert.equal(Phonemes.symbolAt(events, 1.5), null);
  assert.equal(Phonemes.symbolAt(events, -1), null);
});

// The page's words: one list (page_words.json) of the msgids the page shows, which its script and
// template ask for by msgid, and the one function that fills in their placeholders. The C++ tests
// hold the list against both catalogues; here it is held against the sources.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { sayer } = require('../words.js');
const { pageWords } = require('./po_table.js');

const here = path.join(__dirname, '..');
const listed = require('../page_words.json');

// The msgids a script asks for: the first argument of every say(...) and problem(...), a string
// literal or literals joined with "+". A call with anything else first fails the test, so that no
// word is asked for by a text made at run time; only a helper that passes its msgid on is exempt.
function askedIn(file) {
  const text = fs.readFileSync(path.join(here, file), 'utf8');
  const literal = String.raw`(?:'(?:[^'\\\n]|\\.)*'|"(?:[^"\\\n]|\\.)*")`;
  const call = new RegExp(String.raw`\b(?:say|problem)\((\s*msgid\b)?(\s*${literal}(?:\s*\+\s*${literal})*)?`, 'g');
  const asked = [];
  for (const match of text.matchAll(call)) {
    if (match[1] !== undefined) continue;
    const line = text.slice(0, match.index).split('\n').length;
    assert.ok(match[2] !== undefined, `${file}:${line}: a word asked for without a literal msgid`);
    asked.push(vm.runInNewContext(match[2]));
  }
  return asked;
}

function askedInTemplate() {
  const text = fs.readFileSync(path.join(here, 'page_template.html'), 'utf8');
  return [...text.matchAll(/@\{([^{}@\n]+)\}@/g)].map((match) => match[1]);
}

test('the list holds exactly the words the script and the template ask for, each once', () => {
  const asked = new Set([...['lqx_model.js', 'preview_page.js'].flatMap(askedIn), ...askedInTemplate()]);
  assert.equal(new Set(listed).size, listed.length, 'a msgid listed twice');
  assert.deepEqual([...asked].filter((msgid) => !listed.includes(msgid)), [], 'asked for, not listed');
  assert.deepEqual(listed.filter((msgid) => !asked.has(msgid)), [], 'listed, never asked for');
});

test('say() fills each {name} once, leaves other braces, and shows a missing word as itself', () => {
  const missing = [];
  const say = sayer({ '{a} and {b}': '{b} と {a}', '{a}{a}': '{a}{a}', plain: 'ふつう' },
    (msgid) => missing.push(msgid));
  const cases = [
    ['{a} and {b}', { a: 'x', b: 'y' }, 'y と x'],
    ['{a}{a}', { a: 1 }, '11'],
    // A value is not searched again, and "$&" is no replacement pattern.
    ['{a} and {b}', { a: '{b}', b: '$&' }, '$& と {b}'],
    // A placeholder without a value and a brace that is no placeholder stay.
    ['{a} and {b}', { a: 'x' }, '{b} と x'],
    ['plain', { a: 'x' }, 'ふつう'],
    ['not listed {a} {B}', { a: 'x', B: 'y' }, 'not listed x {B}'],
  ];
  for (const [msgid, values, expected] of cases) assert.equal(say(msgid, values), expected, msgid);
  assert.deepEqual(missing, ['not listed {a} {B}']);
  // Anything but an object is no table: every word shows as its msgid.
  assert.equal(sayer('junk')('plain'), 'plain');
});

test('both catalogues give every word, the Japanese one in Japanese', () => {
  const english = pageWords('en').table;
  const japanese = pageWords('ja').table;
  assert.deepEqual(Object.keys(english), listed);
  assert.deepEqual(Object.keys(japanese), listed);
  const names = (text) => [...text.matchAll(/\{([a-z0-9_]+)\}/g)].map((m) => m[1]).sort();
  for (const msgid of listed) {
    assert.equal(english[msgid], msgid, 'the English page says what its script says');
    assert.deepEqual(names(japanese[msgid]), names(msgid), msgid);
    // A word with letters of its own (not only placeholders and signs) is translated.
    if (/[A-Za-z]/.test(msgid.replace(/\{[a-z0-9_]+\}/g, ''))) {
      assert.match(japanese[msgid], /[\u3040-\u30ff\u4e00-\u9fff]/, msgid);
    }
  }
});

// The page's table of words as the page writer makes it, for the tests: each msgid of
// page_words.json with its text in po/LANGUAGE.po. A test-only reader of the catalogues' plain
// entries (msgid, msgstr, continued strings, comments).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { sayer } = require('../words.js');

const repo = path.join(__dirname, '..', '..');

function readPo(file) {
  const texts = new Map();
  let msgid = null;
  let msgstr = null;
  let part = null;
  const end = () => {
    if (msgid !== null && msgstr !== null && msgid !== '') texts.set(msgid, msgstr);
    msgid = msgstr = part = null;
  };
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const m = /^(msgid|msgstr)? ?(".*")$/.exec(line);
    if (!m) {
      end();
      continue;
    }
    const text = JSON.parse(m[2]);
    if (m[1] === 'msgid') {
      end();
      part = 'msgid';
      msgid = text;
    } else if (m[1] === 'msgstr') {
      part = 'msgstr';
      msgstr = text;
    } else if (part === 'msgid') {
      msgid += text;
    } else if (part === 'msgstr') {
      msgstr += text;
    }
  }
  end();
  return texts;
}

// The table of the page's words in a language ('ja' or 'en'), and say() over it, which throws
// on a msgid the table lacks.
function pageWords(language) {
  const po = readPo(path.join(repo, 'po', `${language}.po`));
  const table = {};
  for (const msgid of require('../page_words.json')) {
    if (po.has(msgid)) table[msgid] = po.get(msgid);
  }
  const say = sayer(table, (msgid) => { throw new Error(`no ${language} text for ${msgid}`); });
  return { table, say };
}

module.exports = { readPo, pageWords };

// What the phoneme field understands: X-SAMPA symbols separated by spaces, as the document's
// Mouths table writes them, and Japanese kana, turned into the same symbols by the table below.
// Also the timing of a sung line: one syllable a beat, consonants short, the vowel the rest.
(function (exports) {
  'use strict';

  // Kana (hiragana; katakana is read as hiragana) and the phonemes a Japanese singing voice uses
  // for them: the scores' own table, put before this script at build time. Longer kana
  // sequences win over their first kana.
  const KANA_PHONEMES = globalThis.LqxKanaPhonemes;

  // The syllable nuclei: a syllable ends with one of these (ん, N\, is a syllable of its own).
  const NUCLEI = new Set(['a', 'i', 'M', 'e', 'o', 'N\\']);
  // Silences: a rest, a breath, the stop of っ. No mouth is attached to them: the default shows.
  const RESTS = new Set(['pau', 'sil', 'br', 'cl']);
  // The long-vowel mark repeats the vowel before it.
  const LONG_MARK = 'ー';

  const kanaTable = new Map(KANA_PHONEMES.map(([kana, symbols]) => [kana, symbols.split(' ')]));

  // Katakana to hiragana: the two blocks have the same order, 0x60 apart.
  function toHiragana(text) {
    return Array.from(text, (c) => {
      const code = c.codePointAt(0);
      return code >= 0x30a1 && code <= 0x30f6 ? String.fromCodePoint(code - 0x60) : c;
    }).join('');
  }

  function isKana(c) {
    const code = c.codePointAt(0);
    return (code >= 0x3041 && code <= 0x30ff) || c === '、' || c === '。' || c === '　';
  }

  // Reads the field: [symbols, unknown] where unknown lists the kana the table lacks.
  function readPhonemes(text) {
    const symbols = [];
    const unknown = [];
    for (const token of String(text).split(/[\s]+/)) {
      if (token === '') continue;
      if (!Array.from(token).some(isKana)) {
        symbols.push(token);
        continue;
      }
      const kana = Array.from(toHiragana(token));
      for (let i = 0; i < kana.length;) {
        const pair = kana[i] + (kana[i + 1] || '');
        if (i + 1 < kana.length && kanaTable.has(pair)) {
          symbols.push(...kanaTable.get(pair));
          i += 2;
        } else if (kanaTable.has(kana[i])) {
          symbols.push(...kanaTable.get(kana[i]));
          i += 1;
        } else if (kana[i] === LONG_MARK) {
          const vowel = [...symbols].reverse().find((s) => NUCLEI.has(s));
          symbols.push(vowel === undefined ? 'pau' : vowel);
          i += 1;
        } else {
          unknown.push(kana[i]);
          i += 1;
        }
      }
    }
    return { symbols, unknown };
  }

  // Groups symbols into syllables: consonants join the nucleus that follows them; a rest stands
  // alone; consonants at the end form a syllable of their own.
  function syllables(symbols) {
    const result = [];
    let current = [];
    for (const symbol of symbols) {
      if (RESTS.has(symbol)) {
        if (current.length > 0) result.push(current);
        result.push([symbol]);
        current = [];
        continue;
      }
      current.push(symbol);
      if (NUCLEI.has(symbol)) {
        result.push(current);
        current = [];
      }
    }
    if (current.length > 0) result.push(current);
    return result;
  }

  // When each symbol is sung at tempo beats a minute, one syllable a beat: every consonant a
  // quarter beat (half a beat at most for all of them), the nucleus the rest of the beat.
  // [{start, end, symbol}] in seconds.
  function timeline(symbols, tempo) {
    const beat = 60 / (tempo > 0 ? tempo : 120);
    const events = [];
    let start = 0;
    for (const syllable of syllables(symbols)) {
      const last = syllable[syllable.length - 1];
      const hasNucleus = NUCLEI.has(last) || RESTS.has(last);
      const consonants = hasNucleus ? syllable.length - 1 : syllable.length;
      const each = hasNucleus ? Math.min(beat / 4, beat / 2 / Math.max(consonants, 1))
                              : beat / consonants;
      let t = start;
      syllable.forEach((symbol, i) => {
        const isNucleus = hasNucleus && i === syllable.length - 1;
        const end = isNucleus ? start + beat : t + each;
        events.push({ start: t, end, symbol });
        t = end;
      });
      start += beat;
    }
    return events;
  }

  // The symbol sung at time t, or null before, between and after the symbols.
  function symbolAt(events, t) {
    const event = events.find((e) => t >= e.start && t < e.end);
    return event ? event.symbol : null;
  }

  exports.KANA_PHONEMES = KANA_PHONEMES;
  exports.RESTS = RESTS;
  exports.readPhonemes = readPhonemes;
  exports.syllables = syllables;
  exports.timeline = timeline;
  exports.symbolAt = symbolAt;
})(typeof module === 'object' && module.exports ? module.exports : (globalThis.LqxPhonemes = {}));

// A song on the page: the mouth and the lyric at a moment, and the song's data read safely.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const SongClock = require('../song_clock.js');

const song = SongClock.readSong({
  changes: [[0, '-', 'pau'], [0.5, 'k', 'k'], [0.6, 'a', 'a'], [1, '-', ''], [1.5, 'o', 'o']],
  lyrics: [],
  sound: null,
});

test('the mouth at a moment: each change holds from its time until the next', () => {
  const cases = [
    [-1, null], [0, null], [0.499999, null], [0.5, 'k'], [0.599, 'k'], [0.6, 'a'], [0.99, 'a'],
    [1, null], [1.49, null], [1.5, 'o'], [1e9, 'o'],
  ];
  for (const [t, symbol] of cases) assert.equal(SongClock.symbolAt(song, t), symbol, String(t));
  const empty = SongClock.readSong({ changes: [], lyrics: [] });
  assert.equal(SongClock.symbolAt(empty, 1), null);
  assert.equal(song.length, 1.5);
});

test('the lyric at a moment: a score\'s lyric within its time, else the phoneme sung', () => {
  assert.deepEqual([0.2, 0.55, 0.7, 1.2].map((t) => SongClock.lyricAt(song, t)), ['', 'k', 'a', '']);
  const score = SongClock.readSong({
    changes: [[0, '-', ''], [0.4, 's', 's'], [0.5, 'a', 'a']],
    lyrics: [[0.4, 1, 'さ'], [1, 1.5, 'く'], [2, 3, 'ら']],
  });
  const cases = [[0.39, ''], [0.4, 'さ'], [0.99, 'さ'], [1, 'く'], [1.6, ''], [2, 'ら'], [3, '']];
  for (const [t, text] of cases) assert.equal(SongClock.lyricAt(score, t), text, String(t));
  assert.equal(score.length, 3);
});

test('the song\'s data: entries out of order or of the wrong kind are left out', () => {
  assert.equal(SongClock.readSong(null), null);
  assert.equal(SongClock.readSong({ changes: 'x' }), null);
  const read = SongClock.readSong({
    changes: [[0, '-'], [2, 'a'], [1, 'i'], ['3', 'o'], [NaN, 'e'], [-1, 'e'], [4, 5], 7, [5, 'M']],
    lyrics: [[1, 0.5, 'x'], [1, 2, 'y'], [1.5, 3, 'z'], [4, 5, 6]],
  });
  assert.deepEqual(read.changes.map((c) => c.time), [0, 2, 5]);
  assert.deepEqual(read.lyrics.map((l) => l.text), ['y']);
});

test('the sound: an embedded sound as it is, a path escaped piece by piece, nothing else', () => {
  const cases = [
    [null, null],
    [{ path: 'songs/take #1 100%.wav' }, 'songs/take%20%231%20100%25.wav'],
    [{ data: 'data:audio/wav;base64,UklG' }, 'data:audio/wav;base64,UklG'],
    [{ data: 'javascript:alert(1)' }, null],
    [{ path: '' }, null],
  ];
  for (const [sound, url] of cases) assert.equal(SongClock.soundUrl(sound), url, JSON.stringify(sound));
});

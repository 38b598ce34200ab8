// A song on the preview page: its mouth track read from the page's data, the mouth and the lyric
// at any moment (found by binary search, so that a long song costs nothing a frame), and where
// its sound is loaded from.
(function (exports) {
  'use strict';

  const SILENCE = '-';

  const isTime = (value) => typeof value === 'number' && Number.isFinite(value) && value >= 0;

  // The song the page writer put into the page: {changes: [{time, symbol, text}], lyrics:
  // [{start, end, text}], sound: {path} | {data} | null, length}, or null without one. Entries
  // out of order or of the wrong kind are left out, so that the searches below stay sound.
  function readSong(data) {
    if (data === null || typeof data !== 'object' || !Array.isArray(data.changes)) return null;
    const changes = [];
    for (const entry of data.changes) {
      if (!Array.isArray(entry) || !isTime(entry[0]) || typeof entry[1] !== 'string') continue;
      if (changes.length > 0 && entry[0] < changes[changes.length - 1].time) continue;
      changes.push({ time: entry[0], symbol: entry[1], text: String(entry[2] || '') });
    }
    const lyrics = [];
    for (const entry of Array.isArray(data.lyrics) ? data.lyrics : []) {
      if (!Array.isArray(entry) || !isTime(entry[0]) || !isTime(entry[1])) continue;
      if (entry[1] < entry[0] || typeof entry[2] !== 'string') continue;
      if (lyrics.length > 0 && entry[0] < lyrics[lyrics.length - 1].end) continue;
      lyrics.push({ start: entry[0], end: entry[1], text: entry[2] });
    }
    const sound = data.sound !== null && typeof data.sound === 'object' ? data.sound : null;
    const last = changes.length > 0 ? changes[changes.length - 1].time : 0;
    const lastLyric = lyrics.length > 0 ? lyrics[lyrics.length - 1].end : 0;
    return { changes, lyrics, sound, length: Math.max(last, lastLyric) };
  }

  // The index of the last item whose start is at or before t, or -1 before the first.
  function lastStartedAt(items, start, t) {
    let low = 0;
    let high = items.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (start(items[middle]) <= t) low = middle + 1;
      else high = middle;
    }
    return low - 1;
  }

  // The change in effect at t seconds, or null before the first.
  function changeAt(song, t) {
    const i = lastStartedAt(song.changes, (change) => change.time, t);
    return i < 0 ? null : song.changes[i];
  }

  // The symbol the mouth shows at t: null for silence, as the page shows its closed mouth.
  function symbolAt(song, t) {
    const change = changeAt(song, t);
    return change === null || change.symbol === SILENCE ? null : change.symbol;
  }

  // What is sung at t: the lyric there; a song without lyrics (timing labels) shows the phoneme
  // sung, and nothing in silence.
  function lyricAt(song, t) {
    if (song.lyrics.length > 0) {
      const i = lastStartedAt(song.lyrics, (lyric) => lyric.start, t);
      return i >= 0 && t < song.lyrics[i].end ? song.lyrics[i].text : '';
    }
    const change = changeAt(song, t);
    return change === null || change.symbol === SILENCE ? '' : change.text;
  }

  // The sound's address: an embedded sound's data URL, else its path beside the page, each piece
  // escaped (so that "#", "?" and "%" stay part of a name); null for none.
  function soundUrl(sound) {
    if (sound === null) return null;
    if (typeof sound.data === 'string' && sound.data.startsWith('data:audio/')) return sound.data;
    if (typeof sound.path !== 'string' || sound.path === '') return null;
    return sound.path.split('/').map(encodeURIComponent).join('/');
  }

  exports.readSong = readSong;
  exports.changeAt = changeAt;
  exports.symbolAt = symbolAt;
  exports.lyricAt = lyricAt;
  exports.soundUrl = soundUrl;
})(typeof module === 'object' && module.exports ? module.exports : (globalThis.LqxSongClock = {}));

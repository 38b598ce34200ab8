// The page's video of its song: which frames there are and when, what each shows, which encoders
// the browser must offer, which pages can record, and the file's name.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { parseXml } = require('./mini_dom.js');
const Lqx = require('../lqx_model.js');
const SongClock = require('../song_clock.js');
const SaveVideo = require('../save_video.js');
const { pageWords } = require('./po_table.js');

const repo = path.join(__dirname, '..', '..');
const sample = Lqx.buildModel(parseXml(fs.readFileSync(path.join(repo, 'examples', 'sample.lqx.expected'), 'utf8')),
  pageWords('en').say);

test('a frame for every moment k/30 s before the song ends, at least one, none past it', () => {
  const cases = [
    // (2 s and 100 frames up to the rounding of the sum that gave them)
    [0, 1], [1 / 30, 1], [0.05, 2], [2, 60], [2 + 4e-16, 60], [2.0001, 61], [3.3333333, 100],
    [3600, 108000],
  ];
  for (const [length, frames] of cases) assert.equal(SaveVideo.frameCount(length), frames, String(length));
  // Moments in whole microseconds, each the nearest to k/30 s, without drift over an hour.
  const times = [[0, 0], [1, 33333], [2, 66667], [21, 700000], [30, 1000000], [108000, 3600000000]];
  for (const [k, us] of times) assert.equal(SaveVideo.frameTimeUs(k), us, String(k));
});

test('a frame shows the song\'s mouth then, the blink from the start and the choices as they stand', () => {
  const song = SongClock.readSong({
    changes: [[0, '-', 'pau'], [0.3, 'a', 'a'], [1.1, 'o', 'o'], [1.7, '-', 'pau']], lyrics: [], sound: null,
  });
  const state = Lqx.initialState(sample);
  Lqx.choose(sample, state, 'angry');
  // What the page holds besides the choices (a pinned step, its clock, a phoneme) does not carry over.
  state.steps.set('eye_自動', 9);
  state.time = 5;
  state.phoneme = 'i';
  const before = JSON.stringify([...state.steps]);
  const cases = [
    // k, the moment, the eye and the mouth
    [0, 'eye_open', 'mouth_n'],
    [21, 'eye_open', 'mouth_a'],  // 0.7 s
    [36, 'eye_thin', 'mouth_o'],  // 1.2 s: the blink's step 8
    [42, 'eye_close', 'mouth_o'],  // 1.4 s: step 9
    [51, 'eye_open', 'mouth_n'],  // 1.7 s: the rest, and the blink at step 11
  ];
  for (const [k, eye, mouth] of cases) {
    const frame = SaveVideo.frameState(state, song, k);
    assert.equal(frame.time, k / 30);
    assert.deepEqual(Lqx.compose(sample, frame).map((layer) => layer.path),
      ['base', 'brow_angry', 'cheek_blush', eye, mouth, 'fore'].map((name) => `sample/${name}.png`), String(k));
  }
  assert.equal(JSON.stringify([...state.steps]), before);
  assert.equal(state.phoneme, 'i');
});

test('the encoders: VP9, else VP8, and Opus when there is sound; otherwise none', async () => {
  const encoder = (supported) => ({
    isConfigSupported: async (config) => {
      if (supported === 'throws') throw new TypeError('unknown codec');
      return { supported: supported.includes(config.codec), config };
    },
  });
  const cases = [
    // video codecs offered, audio codecs offered, channels -> the video codec chosen, Opus or not
    ['both', ['vp09.00.10.08', 'vp8'], ['opus'], 2, ['vp09.00.10.08', 'V_VP9', 2]],
    ['VP8 only', ['vp8'], ['opus'], 1, ['vp8', 'V_VP8', 1]],
    ['no sound needs no Opus', ['vp8'], null, 0, ['vp8', 'V_VP8', null]],
    ['no video codec', [], ['opus'], 1, null],
    ['video codecs that throw', 'throws', ['opus'], 1, null],
    ['no Opus', ['vp09.00.10.08'], ['aac'], 1, null],
    ['no AudioEncoder', ['vp09.00.10.08'], null, 2, null],
    ['no VideoEncoder', null, ['opus'], 1, null],
  ];
  for (const [label, video, audio, channels, expected] of cases) {
    const api = {
      VideoEncoder: video === null ? undefined : Object.assign(function VideoEncoder() {}, encoder(video)),
      AudioEncoder: audio === null ? undefined : Object.assign(function AudioEncoder() {}, encoder(audio)),
    };
    const chosen = await SaveVideo.chooseCodecs(api, 320, 240, channels);
    assert.deepEqual(chosen && [chosen.video.codec, chosen.video.codecId,
      chosen.audio && chosen.audio.config.numberOfChannels], expected, label);
    if (chosen) {
      assert.deepEqual([chosen.video.config.width, chosen.video.config.height, chosen.video.config.framerate], [320, 240, 30]);
      if (chosen.audio) assert.equal(chosen.audio.config.sampleRate, 48000);
    }
  }
});

test('only a page that holds its pictures and sound can record', () => {
  const png = { path: 'a.png', data: 'data:image/png;base64,AA==' };
  const wav = { data: 'data:audio/wav;base64,AA==' };
  const cases = [
    ['embedded', [png], wav, true],
    ['embedded, no sound', [png], null, true],
    ['a picture the writer could not read is not drawn anyway', [png, { path: 'b.png', problem: 'missing' }], wav, true],
    ['a picture from a file', [png, { path: 'b.png' }], wav, false],
    ['a sound from a file', [png], { path: 'song.wav' }, false],
    ['a picture whose data is no picture', [{ path: 'a.png', data: 'javascript:alert(1)' }], null, false],
    ['a picture the page would load from its path', [{ path: 'a.jpg', data: 'data:image/jpeg;base64,AA==' }], null, false],
    ['a sound the page would load from its path', [png], { path: 'song.wav', data: 'data:text/html,x' }, false],
  ];
  for (const [label, pictures, sound, holds] of cases) {
    assert.equal(SaveVideo.holdsItsMedia(pictures, sound), holds, label);
  }
});

test('the file is named after the title, with what file systems refuse made "_"', () => {
  const cases = [
    ['sample', 'sample.webm'], ['ミク 2', 'ミク 2.webm'], ['a/b\\c:d*e?f"g<h>i|j', 'a_b_c_d_e_f_g_h_i_j.webm'],
    ['tab\there', 'tab_here.webm'], ['', '_.webm'], ['..', '_.webm'], ['  ', '_.webm'],
  ];
  for (const [title, name] of cases) assert.equal(SaveVideo.videoFileName(title), name, JSON.stringify(title));
});

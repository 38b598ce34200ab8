// The page's WebM writer, read back with a reader of its own: every size holds its element's
// bytes exactly, blocks sit in clusters by time with the right offsets and keyframe flags, the
// tracks say what they hold, and the seek entries and cues point at their elements.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { ID, writeWebm, opusHead } = require('../webm_writer.js');

// A variable-length integer at at: [value, length]; for a size, all ones means "unknown".
function readVint(bytes, at, keepMarker) {
  const first = bytes[at];
  let n = 1;
  while (n <= 8 && !(first & (0x80 >> (n - 1)))) n++;
  assert.ok(n <= 8, `no length marker at byte ${at}`);
  let value = keepMarker ? first : first & (0xff >> n);
  for (let i = 1; i < n; i++) value = value * 256 + bytes[at + i];
  return [value, n];
}

const MASTERS = new Set([ID.EBML, ID.Segment, ID.SeekHead, ID.Seek, ID.Info, ID.Tracks,
  ID.TrackEntry, ID.Video, ID.Audio, ID.Cluster, ID.Cues, ID.CuePoint, ID.CueTrackPositions]);

// Elements between start and end as {id, at (of the header), start, end, children}; a size that
// runs past its parent, or an unknown size, fails.
function readElements(bytes, start, end) {
  const elements = [];
  let at = start;
  while (at < end) {
    const [id, idLength] = readVint(bytes, at, true);
    const [size, sizeLength] = readVint(bytes, at + idLength, false);
    assert.notEqual(size, 2 ** (7 * sizeLength) - 1, `an unknown size at byte ${at}`);
    const bodyStart = at + idLength + sizeLength;
    assert.ok(bodyStart + size <= end, `element ${id.toString(16)} at ${at} runs past its parent`);
    const node = { id, at, start: bodyStart, end: bodyStart + size };
    if (MASTERS.has(id)) node.children = readElements(bytes, node.start, node.end);
    elements.push(node);
    at = node.end;
  }
  return elements;
}

const all = (node, id) => node.children.filter((child) => child.id === id);
const one = (node, id) => {
  const found = all(node, id);
  assert.equal(found.length, 1, `one ${id.toString(16)}`);
  return found[0];
};
const uintOf = (bytes, node) => bytes.slice(node.start, node.end).reduce((v, b) => v * 256 + b, 0);
const textOf = (bytes, node) => Buffer.from(bytes.slice(node.start, node.end)).toString('utf8');
const floatOf = (bytes, node) => Buffer.from(bytes.slice(node.start, node.end)).readDoubleBE(0);

function join(parts) {
  const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// Blocks of every cluster: {track, time (absolute, ms), keyframe, data}.
function blocksOf(bytes, segment) {
  const blocks = [];
  for (const cluster of all(segment, ID.Cluster)) {
    const base = uintOf(bytes, one(cluster, ID.Timestamp));
    for (const block of all(cluster, ID.SimpleBlock)) {
      const [track, n] = readVint(bytes, block.start, false);
      const view = new DataView(bytes.buffer, bytes.byteOffset + block.start + n);
      blocks.push({
        track, time: base + view.getInt16(0), keyframe: Boolean(view.getUint8(2) & 0x80),
        data: bytes.subarray(block.start + n + 3, block.end),
      });
    }
  }
  return blocks;
}

// Thirty frames a second for 2.5 s, a keyframe every second; Opus packets of 20 ms.
function sample({ withAudio = true, frameBytes = 3, frames = 75 } = {}) {
  const videoChunks = [];
  for (let k = 0; k < frames; k++) {
    videoChunks.push({ timeUs: Math.round((k * 1e6) / 30), keyframe: k % 30 === 0, data: new Uint8Array(frameBytes).fill(k) });
  }
  const audioChunks = [];
  for (let i = 0; i < 125; i++) audioChunks.push({ timeUs: i * 20000, data: Uint8Array.of(200, i) });
  return {
    video: { codecId: 'V_VP9', width: 320, height: 240, frameDurationNs: 33333333 },
    audio: withAudio ? {
      codecId: 'A_OPUS', sampleRate: 48000, channels: 2, codecPrivate: opusHead(2, 312, 44100),
      codecDelayNs: 6500000, seekPreRollNs: 80000000,
    } : null,
    durationMs: 2500,
    videoChunks,
    audioChunks,
  };
}

test('the file is an EBML header and one Segment whose sizes hold exactly its bytes', () => {
  const bytes = join(writeWebm(sample()));
  const top = readElements(bytes, 0, bytes.length);
  assert.deepEqual(top.map((node) => node.id), [ID.EBML, ID.Segment]);
  assert.equal(top[1].end, bytes.length);
  const [header, segment] = top;
  assert.equal(textOf(bytes, one(header, ID.DocType)), 'webm');
  assert.deepEqual(segment.children.map((node) => node.id).filter((id) => id !== ID.Cluster),
    [ID.SeekHead, ID.Info, ID.Tracks, ID.Cues]);
  const info = one(segment, ID.Info);
  assert.equal(uintOf(bytes, one(info, ID.TimestampScale)), 1000000);
  assert.equal(floatOf(bytes, one(info, ID.Duration)), 2500);

  // Each seek entry points at its element, counted from the Segment's body.
  for (const seek of all(one(segment, ID.SeekHead), ID.Seek)) {
    const [target] = readVint(bytes, one(seek, ID.SeekID).start, true);
    const position = uintOf(bytes, one(seek, ID.SeekPosition));
    assert.equal(one(segment, target).at, segment.start + position, target.toString(16));
  }
});

test('the tracks: video with its size, Opus audio with its header, rate and channels', () => {
  const bytes = join(writeWebm(sample()));
  const segment = readElements(bytes, 0, bytes.length)[1];
  const [video, audio] = all(one(segment, ID.Tracks), ID.TrackEntry);
  assert.deepEqual([video, audio].map((entry) => [uintOf(bytes, one(entry, ID.TrackNumber)),
    uintOf(bytes, one(entry, ID.TrackType)), textOf(bytes, one(entry, ID.CodecID))]),
  [[1, 1, 'V_VP9'], [2, 2, 'A_OPUS']]);
  const size = one(video, ID.Video);
  assert.deepEqual([uintOf(bytes, one(size, ID.PixelWidth)), uintOf(bytes, one(size, ID.PixelHeight))], [320, 240]);
  const sound = one(audio, ID.Audio);
  assert.equal(floatOf(bytes, one(sound, ID.SamplingFrequency)), 48000);
  assert.equal(uintOf(bytes, one(sound, ID.Channels)), 2);
  assert.equal(uintOf(bytes, one(audio, ID.CodecDelay)), 6500000);
  const head = Buffer.from(bytes.slice(one(audio, ID.CodecPrivate).start, one(audio, ID.CodecPrivate).end));
  assert.equal(head.length, 19);
  assert.deepEqual([head.toString('latin1', 0, 8), head[8], head[9], head.readUInt16LE(10),
    head.readUInt32LE(12), head.readInt16LE(16), head[18]], ['OpusHead', 1, 2, 312, 44100, 0, 0]);

  // Without sound: the video track alone.
  const silent = join(writeWebm(sample({ withAudio: false })));
  const silentSegment = readElements(silent, 0, silent.length)[1];
  assert.equal(all(one(silentSegment, ID.Tracks), ID.TrackEntry).length, 1);
  assert.ok(blocksOf(silent, silentSegment).every((block) => block.track === 1));
});

test('blocks keep their times to the ms, their data and keyframe flags; clusters open on keyframes', () => {
  const input = sample();
  const bytes = join(writeWebm(input));
  const segment = readElements(bytes, 0, bytes.length)[1];
  const blocks = blocksOf(bytes, segment);
  const video = blocks.filter((block) => block.track === 1);
  assert.deepEqual(video.map((block) => block.time), input.videoChunks.map((_, k) => Math.round((k * 1000) / 30)));
  assert.deepEqual(video.map((block) => block.keyframe), input.videoChunks.map((chunk) => chunk.keyframe));
  assert.deepEqual(video.map((block) => Array.from(block.data)), input.videoChunks.map((chunk) => Array.from(chunk.data)));
  const audio = blocks.filter((block) => block.track === 2);
  assert.deepEqual(audio.map((block) => [block.time, block.keyframe, block.data[1]]),
    input.audioChunks.map((chunk, i) => [chunk.timeUs / 1000, true, i]));
  // In time order across the file; each cluster starts with a video keyframe at its own time.
  assert.deepEqual(blocks.map((block) => block.time), blocks.map((block) => block.time).sort((a, b) => a - b));
  const clusters = all(segment, ID.Cluster);
  assert.deepEqual(clusters.map((cluster) => uintOf(bytes, one(cluster, ID.Timestamp))), [0, 1000, 2000]);

  // A cue for each cluster, at its time and position.
  const cues = all(one(segment, ID.Cues), ID.CuePoint).map((point) => {
    const where = one(point, ID.CueTrackPositions);
    return [uintOf(bytes, one(point, ID.CueTime)), uintOf(bytes, one(where, ID.CueTrack)),
      segment.start + uintOf(bytes, one(where, ID.CueClusterPosition))];
  });
  assert.deepEqual(cues, clusters.map((cluster) => [uintOf(bytes, one(cluster, ID.Timestamp)), 1, cluster.at]));
});

test('a long stretch without keyframes is cut where offsets would overflow 16 bits', () => {
  const videoChunks = [0, 20000, 32767, 32768, 70000].map((ms, i) =>
    ({ timeUs: ms * 1000, keyframe: i === 0, data: Uint8Array.of(i) }));
  const bytes = join(writeWebm({ video: { codecId: 'V_VP8', width: 2, height: 2 }, durationMs: 70001, videoChunks }));
  const segment = readElements(bytes, 0, bytes.length)[1];
  assert.deepEqual(all(segment, ID.Cluster).map((cluster) => uintOf(bytes, one(cluster, ID.Timestamp))), [0, 32768, 70000]);
  assert.deepEqual(blocksOf(bytes, segment).map((block) => [block.time, block.keyframe]),
    [[0, true], [20000, false], [32767, false], [32768, false], [70000, false]]);
  // Only the cluster that opens on a keyframe is cued.
  assert.equal(all(one(segment, ID.Cues), ID.CuePoint).length, 1);
});

test('sizes take as many bytes as they need, past the one-, two- and three-byte limits', () => {
  // Frames of 126, 127 (all ones in one byte means unknown), 16382, 16383 and 2^21 - 1 bytes.
  for (const frameBytes of [126, 127, 16382, 16383, 2 ** 21 - 1]) {
    const bytes = join(writeWebm(sample({ withAudio: false, frameBytes, frames: 3 })));
    const segment = readElements(bytes, 0, bytes.length)[1];
    assert.equal(segment.end, bytes.length);
    const blocks = blocksOf(bytes, segment);
    assert.equal(blocks.length, 3);
    assert.ok(blocks.every((block, k) => block.data.length === frameBytes && block.data[0] === k), String(frameBytes));
  }
});

test('a frame before the start is refused', () => {
  const input = sample({ withAudio: false });
  input.videoChunks[0].timeUs = -1000;
  assert.throws(() => writeWebm(input), RangeError);
});

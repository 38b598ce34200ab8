// A small WebM (Matroska) writer for the page's video: a video track and an optional audio track
// of encoded frames, written whole in memory with every element's size, so that players can seek
// in it and know its length at once. Timestamps are in milliseconds (a TimestampScale of 1 ms).
// Layout: EBML header; Segment { SeekHead, Info, Tracks, Cluster..., Cues }.
(function (exports) {
  'use strict';

  const ID = {
    EBML: 0x1a45dfa3, EBMLVersion: 0x4286, EBMLReadVersion: 0x42f7, EBMLMaxIDLength: 0x42f2,
    EBMLMaxSizeLength: 0x42f3, DocType: 0x4282, DocTypeVersion: 0x4287, DocTypeReadVersion: 0x4285,
    Segment: 0x18538067,
    SeekHead: 0x114d9b74, Seek: 0x4dbb, SeekID: 0x53ab, SeekPosition: 0x53ac,
    Info: 0x1549a966, TimestampScale: 0x2ad7b1, Duration: 0x4489, MuxingApp: 0x4d80,
    WritingApp: 0x5741,
    Tracks: 0x1654ae6b, TrackEntry: 0xae, TrackNumber: 0xd7, TrackUID: 0x73c5, TrackType: 0x83,
    FlagLacing: 0x9c, CodecID: 0x86, CodecPrivate: 0x63a2, DefaultDuration: 0x23e383,
    CodecDelay: 0x56aa, SeekPreRoll: 0x56bb,
    Video: 0xe0, PixelWidth: 0xb0, PixelHeight: 0xba,
    Audio: 0xe1, SamplingFrequency: 0xb5, Channels: 0x9f,
    Cluster: 0x1f43b675, Timestamp: 0xe7, SimpleBlock: 0xa3,
    Cues: 0x1c53bb6b, CuePoint: 0xbb, CueTime: 0xb3, CueTrackPositions: 0xb7, CueTrack: 0xf7,
    CueClusterPosition: 0xf1,
  };
  const VIDEO_TRACK = 1;
  const AUDIO_TRACK = 2;
  const APP = 'LQXGenerator preview page';
  // A block's timestamp is a signed 16-bit offset from its cluster's.
  const MAX_BLOCK_OFFSET = 32767;

  const encoder = new TextEncoder();
  const length = (parts) => parts.reduce((sum, part) => sum + part.length, 0);

  // An element ID's bytes: the ID as written, its length marker included.
  function idBytes(id) {
    const bytes = [];
    for (let rest = id; rest > 0; rest = Math.floor(rest / 256)) bytes.unshift(rest % 256);
    return bytes;
  }

  // A size as an EBML variable-length integer of the fewest bytes; a value of all ones is
  // reserved for "unknown", so each length holds up to 2^(7n) - 2.
  function sizeBytes(size, width = 0) {
    let n = 1;
    while (size > 2 ** (7 * n) - 2) n++;
    n = Math.max(n, width);
    if (n > 8) throw new RangeError(`an element of ${size} bytes is too large`);
    const bytes = [];
    let rest = size;
    for (let i = 0; i < n; i++) {
      bytes.unshift(rest % 256);
      rest = Math.floor(rest / 256);
    }
    bytes[0] |= 0x80 >> (n - 1);
    return bytes;
  }

  // An element: its header, then its body's parts unchanged (no copy of large frames).
  function element(id, body) {
    return [Uint8Array.from([...idBytes(id), ...sizeBytes(length(body))]), ...body];
  }

  // An unsigned integer of the fewest bytes, or of width bytes.
  function uintBytes(value, width = 0) {
    if (!Number.isSafeInteger(value) || value < 0) throw new RangeError(`not a size or count: ${value}`);
    const bytes = [];
    for (let rest = value; rest > 0 || bytes.length === 0; rest = Math.floor(rest / 256)) {
      bytes.unshift(rest % 256);
    }
    while (bytes.length < width) bytes.unshift(0);
    return Uint8Array.from(bytes);
  }

  const uint = (id, value, width = 0) => element(id, [uintBytes(value, width)]);
  const text = (id, value) => element(id, [encoder.encode(value)]);
  const binary = (id, bytes) => element(id, [bytes]);
  function float(id, value) {
    const bytes = new Uint8Array(8);
    new DataView(bytes.buffer).setFloat64(0, value);
    return element(id, [bytes]);
  }

  // Opus's identification header, the CodecPrivate of an A_OPUS track: one or two channels
  // (mapping family 0), the samples a decoder drops at the start, the input's rate.
  function opusHead(channels, preSkip, inputRate) {
    const bytes = new Uint8Array(19);
    bytes.set(encoder.encode('OpusHead'));
    const view = new DataView(bytes.buffer);
    view.setUint8(8, 1);
    view.setUint8(9, channels);
    view.setUint16(10, preSkip, true);
    view.setUint32(12, inputRate, true);
    return bytes;
  }

  function simpleBlock(track, offset, keyframe, data) {
    const head = new Uint8Array(4);
    head[0] = 0x80 | track;
    new DataView(head.buffer).setInt16(1, offset);
    head[3] = keyframe ? 0x80 : 0;
    return element(ID.SimpleBlock, [head, data]);
  }

  function tracks(video, audio) {
    const entries = [element(ID.TrackEntry, [
      ...uint(ID.TrackNumber, VIDEO_TRACK), ...uint(ID.TrackUID, VIDEO_TRACK),
      ...uint(ID.TrackType, 1), ...uint(ID.FlagLacing, 0), ...text(ID.CodecID, video.codecId),
      ...(video.frameDurationNs ? uint(ID.DefaultDuration, video.frameDurationNs) : []),
      ...element(ID.Video, [...uint(ID.PixelWidth, video.width), ...uint(ID.PixelHeight, video.height)]),
    ])];
    if (audio) {
      entries.push(element(ID.TrackEntry, [
        ...uint(ID.TrackNumber, AUDIO_TRACK), ...uint(ID.TrackUID, AUDIO_TRACK),
        ...uint(ID.TrackType, 2), ...uint(ID.FlagLacing, 0), ...text(ID.CodecID, audio.codecId),
        ...(audio.codecPrivate ? binary(ID.CodecPrivate, audio.codecPrivate) : []),
        ...(audio.codecDelayNs ? uint(ID.CodecDelay, audio.codecDelayNs) : []),
        ...(audio.seekPreRollNs ? uint(ID.SeekPreRoll, audio.seekPreRollNs) : []),
        ...element(ID.Audio, [
          ...float(ID.SamplingFrequency, audio.sampleRate), ...uint(ID.Channels, audio.channels),
        ]),
      ]));
    }
    return element(ID.Tracks, entries.flat());
  }

  // Every block in time order (at equal times video first, so that a cluster opens on its
  // keyframe), in ms.
  function blocksInOrder(videoChunks, audioChunks) {
    const blocks = [];
    const add = (chunks, track) => {
      for (const chunk of chunks) {
        const time = Math.round(chunk.timeUs / 1000);
        if (!Number.isFinite(time) || time < 0) throw new RangeError(`a frame at ${chunk.timeUs} µs`);
        const keyframe = track === AUDIO_TRACK || Boolean(chunk.keyframe);
        blocks.push({ track, time, keyframe, data: chunk.data });
      }
    };
    add(videoChunks, VIDEO_TRACK);
    add(audioChunks, AUDIO_TRACK);
    return blocks.sort((a, b) => a.time - b.time || a.track - b.track);
  }

  // Clusters open at every video keyframe and whenever a block's offset would not fit 16 bits.
  // Returns each cluster's parts and, for a cluster that opens on a video keyframe, a cue.
  function clusters(blocks) {
    const made = [];
    let current = null;
    const close = () => {
      if (current !== null) made.push(current);
    };
    for (const block of blocks) {
      const opensOnKey = block.track === VIDEO_TRACK && block.keyframe;
      if (current === null || (opensOnKey && current.blocks.length > 0) ||
          block.time - current.time > MAX_BLOCK_OFFSET) {
        close();
        current = { time: block.time, blocks: [], cued: opensOnKey };
      }
      const offset = block.time - current.time;
      current.blocks.push(...simpleBlock(block.track, offset, block.keyframe, block.data));
    }
    close();
    return made.map((cluster) => ({
      time: cluster.time,
      cued: cluster.cued,
      parts: element(ID.Cluster, [...uint(ID.Timestamp, cluster.time), ...cluster.blocks]),
    }));
  }

  // The file's bytes, as parts in order (a Blob takes them without joining them):
  //   video: {codecId: 'V_VP9' | 'V_VP8', width, height, frameDurationNs?}
  //   audio: null | {codecId: 'A_OPUS', sampleRate, channels, codecPrivate?, codecDelayNs?,
  //                  seekPreRollNs?}
  //   durationMs: the file's length; videoChunks: [{timeUs, keyframe, data: Uint8Array}];
  //   audioChunks: [{timeUs, data}].
  function writeWebm({ video, audio = null, durationMs, videoChunks, audioChunks = [] }) {
    const header = element(ID.EBML, [
      ...uint(ID.EBMLVersion, 1), ...uint(ID.EBMLReadVersion, 1), ...uint(ID.EBMLMaxIDLength, 4),
      ...uint(ID.EBMLMaxSizeLength, 8), ...text(ID.DocType, 'webm'), ...uint(ID.DocTypeVersion, 4),
      ...uint(ID.DocTypeReadVersion, 2),
    ]);
    const info = element(ID.Info, [
      ...uint(ID.TimestampScale, 1000000), ...float(ID.Duration, durationMs),
      ...text(ID.MuxingApp, APP), ...text(ID.WritingApp, APP),
    ]);
    const trackList = tracks(video, audio);
    const clusterList = clusters(blocksInOrder(videoChunks, audio ? audioChunks : []));

    // Positions count from the start of the Segment's body. The SeekHead's positions are 8 bytes
    // wide, so its own length is known before they are.
    const seekHead = (positions) => element(ID.SeekHead, positions.flatMap(([id, at]) =>
      element(ID.Seek, [
        ...binary(ID.SeekID, Uint8Array.from(idBytes(id))), ...uint(ID.SeekPosition, at, 8),
      ])));
    const seekLength = length(seekHead([[ID.Info, 0], [ID.Tracks, 0], [ID.Cues, 0]]));
    const infoAt = seekLength;
    const tracksAt = infoAt + length(info);
    let at = tracksAt + length(trackList);
    const cuePoints = [];
    for (const cluster of clusterList) {
      if (cluster.cued) {
        cuePoints.push(...element(ID.CuePoint, [
          ...uint(ID.CueTime, cluster.time),
          ...element(ID.CueTrackPositions,
            [...uint(ID.CueTrack, VIDEO_TRACK), ...uint(ID.CueClusterPosition, at)]),
        ]));
      }
      at += length(cluster.parts);
    }
    const cues = element(ID.Cues, cuePoints);
    const body = [
      ...seekHead([[ID.Info, infoAt], [ID.Tracks, tracksAt], [ID.Cues, at]]),
      ...info, ...trackList, ...clusterList.flatMap((cluster) => cluster.parts), ...cues,
    ];
    return [...header, ...element(ID.Segment, body)];
  }

  exports.ID = ID;
  exports.writeWebm = writeWebm;
  exports.opusHead = opusHead;
})(typeof module === 'object' && module.exports ? module.exports : (globalThis.LqxWebm = {}));

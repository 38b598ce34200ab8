// The page's video of its song: frame k shows the moment k/30 s, drawn from the same composition
// the page shows (the song's mouth then, the blinks running from the start, the choices as they
// stand), encoded by the browser's WebCodecs and written into a WebM file with the sound.
(function (exports) {
  'use strict';

  const Lqx = typeof require === 'function' ? require('./lqx_model.js') : globalThis.LqxModel;
  const SongClock = typeof require === 'function' ? require('./song_clock.js') : globalThis.LqxSongClock;
  const Webm = typeof require === 'function' ? require('./webm_writer.js') : globalThis.LqxWebm;

  const FPS = 30;
  // A keyframe every two seconds: a player seeks to any moment by decoding at most that much.
  const KEYFRAME_EVERY = 2 * FPS;
  const SAMPLE_RATE = 48000;
  const VIDEO_CODECS = [
    { codec: 'vp09.00.10.08', codecId: 'V_VP9' },
    { codec: 'vp8', codecId: 'V_VP8' },
  ];
  // Opus's decoder runs 80 ms in before a moment it seeks to.
  const OPUS_SEEK_PRE_ROLL_NS = 80000000;

  // The frames that show a song of length seconds: every moment k/30 before its end, and at least
  // one. A length of whole frames (up to rounding) takes no extra frame.
  function frameCount(length) {
    return Math.max(1, Math.ceil(length * FPS - 1e-6));
  }

  // Frame k's moment in microseconds, WebCodecs' unit.
  function frameTimeUs(k) {
    return Math.round((k * 1e6) / FPS);
  }

  // What frame k shows: the page's state with the clock at k/30 s, no animation step pinned, and
  // the song's mouth at that moment.
  function frameState(state, song, k) {
    const frame = Lqx.copyState(state);
    frame.time = k / FPS;
    frame.steps = new Map();
    frame.phoneme = SongClock.symbolAt(song, frame.time);
    return frame;
  }

  // A page can record only what it holds itself: pictures read from files would keep the canvas
  // from giving its pixels away. So every picture that loads, and the sound, must be in the page,
  // by the rules the page loads them with (a PNG data URL, a sound's data URL).
  function holdsItsMedia(pictures, sound) {
    const pictureHeld = (picture) => picture.problem !== undefined ||
      (typeof picture.data === 'string' && picture.data.startsWith('data:image/png;base64,'));
    const soundUrl = SongClock.soundUrl(sound);
    return pictures.every(pictureHeld) && (soundUrl === null || soundUrl.startsWith('data:'));
  }

  // The encoders this browser offers for a picture of width × height and, with sound, Opus:
  // {video: {codec, codecId, config}, audio: {config} | null}, or null when it lacks one.
  async function chooseCodecs(api, width, height, channels) {
    if (typeof api.VideoEncoder !== 'function') return null;
    let video = null;
    for (const { codec, codecId } of VIDEO_CODECS) {
      const config = {
        codec, width, height, framerate: FPS, latencyMode: 'quality',
        bitrate: Math.max(1000000, Math.round(width * height * FPS * 0.3)),
      };
      try {
        if ((await api.VideoEncoder.isConfigSupported(config)).supported) {
          video = { codec, codecId, config };
          break;
        }
      } catch (e) {
        // A configuration the browser cannot even judge is one it does not offer.
      }
    }
    if (video === null || channels === 0) return video && { video, audio: null };
    if (typeof api.AudioEncoder !== 'function') return null;
    const config = {
      codec: 'opus', sampleRate: SAMPLE_RATE, numberOfChannels: channels, bitrate: 64000 * channels,
    };
    try {
      if (!(await api.AudioEncoder.isConfigSupported(config)).supported) return null;
    } catch (e) {
      return null;
    }
    return { video, audio: { config } };
  }

  // The file's name: the title with the characters file systems refuse made "_".
  function videoFileName(title) {
    const name = String(title).replace(/[\u0000-\u001f\u007f/\\:*?"<>|]/g, '_').trim();
    return `${name === '' || /^\.+$/.test(name) ? '_' : name}.webm`;
  }

  // The bytes of a base64 data URL; a fetch of it would need the page to allow connections.
  function dataUrlBytes(url) {
    const comma = url.indexOf(',');
    if (comma < 0 || !/;base64$/.test(url.slice(0, comma))) throw new Error('not a base64 data URL');
    const text = atob(url.slice(comma + 1));
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // The sound decoded at Opus's rate, in one or two channels (more are mixed down to two).
  async function decodeSound(url) {
    const decoder = new OfflineAudioContext(1, 1, SAMPLE_RATE);
    const buffer = await decoder.decodeAudioData(dataUrlBytes(url).buffer);
    if (buffer.numberOfChannels <= 2) return buffer;
    const mixer = new OfflineAudioContext(2, buffer.length, SAMPLE_RATE);
    const source = mixer.createBufferSource();
    source.buffer = buffer;
    source.connect(mixer.destination);
    source.start();
    return mixer.startRendering();
  }

  // Waits while the encoder holds more than a few frames, so that memory stays flat.
  function drained(encoder) {
    if (encoder.encodeQueueSize <= 4) return Promise.resolve();
    return new Promise((resolve) => {
      const check = () => {
        if (encoder.encodeQueueSize <= 4) resolve();
        else setTimeout(check, 5);
      };
      setTimeout(check, 5);
    });
  }

  // A picture for the canvas, each path decoded once; one that does not decode is left out, as
  // the page leaves out a picture that does not load.
  function pictureLoader(pictureUrl) {
    const loaded = new Map();
    return (path) => {
      if (!loaded.has(path)) {
        const img = new Image();
        img.src = pictureUrl(path);
        loaded.set(path, img.decode().then(() => img, () => null));
      }
      return loaded.get(path);
    };
  }

  async function encodeVideo({
    model, state, song, frames, width, height, video, isShown, pictureUrl, progress,
  }) {
    const chunks = [];
    let failure = null;
    const encoder = new VideoEncoder({
      output: (chunk) => {
        const data = new Uint8Array(chunk.byteLength);
        chunk.copyTo(data);
        chunks.push({ timeUs: chunk.timestamp, keyframe: chunk.type === 'key', data });
      },
      error: (error) => { failure = error; },
    });
    encoder.configure(video.config);
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    const picture = pictureLoader(pictureUrl);
    try {
      for (let k = 0; k < frames; k++) {
        if (failure !== null) throw failure;
        const layers = Lqx.compose(model, frameState(state, song, k))
          .filter((layer) => isShown(layer.path));
        const images = await Promise.all(layers.map((layer) => picture(layer.path)));
        context.fillStyle = '#fff';
        context.fillRect(0, 0, width, height);
        for (const img of images) if (img !== null) context.drawImage(img, 0, 0);
        const frame = new VideoFrame(canvas,
          { timestamp: frameTimeUs(k), duration: frameTimeUs(k + 1) - frameTimeUs(k) });
        encoder.encode(frame, { keyFrame: k % KEYFRAME_EVERY === 0 });
        frame.close();
        progress((k + 1) / frames);
        await drained(encoder);
      }
      await encoder.flush();
      if (failure !== null) throw failure;
    } finally {
      if (encoder.state !== 'closed') encoder.close();
    }
    return chunks;
  }

  // The sound as Opus packets, and the samples its decoder drops at the start.
  async function encodeSound(buffer, audio) {
    const chunks = [];
    let failure = null;
    let head = null;
    const encoder = new AudioEncoder({
      output: (chunk, metadata) => {
        const data = new Uint8Array(chunk.byteLength);
        chunk.copyTo(data);
        chunks.push({ timeUs: chunk.timestamp, data });
        const description = metadata && metadata.decoderConfig && metadata.decoderConfig.description;
        if (description && head === null) {
          head = ArrayBuffer.isView(description)
            ? new Uint8Array(description.buffer, description.byteOffset, description.byteLength)
            : new Uint8Array(description);
        }
      },
      error: (error) => { failure = error; },
    });
    encoder.configure(audio.config);
    const channels = audio.config.numberOfChannels;
    const step = SAMPLE_RATE / 10;
    try {
      for (let at = 0; at < buffer.length; at += step) {
        const count = Math.min(step, buffer.length - at);
        const planes = new Float32Array(count * channels);
        for (let c = 0; c < channels; c++) {
          planes.set(buffer.getChannelData(c).subarray(at, at + count), c * count);
        }
        const data = new AudioData({
          format: 'f32-planar', sampleRate: SAMPLE_RATE, numberOfFrames: count,
          numberOfChannels: channels, timestamp: Math.round((at * 1e6) / SAMPLE_RATE), data: planes,
        });
        encoder.encode(data);
        data.close();
        await drained(encoder);
      }
      await encoder.flush();
      if (failure !== null) throw failure;
    } finally {
      if (encoder.state !== 'closed') encoder.close();
    }
    // The encoder's own identification header tells how many samples it primed with.
    const isOpusHead = head !== null && head.length >= 19 &&
      new TextDecoder().decode(head.subarray(0, 8)) === 'OpusHead';
    const preSkip = isOpusHead ? new DataView(head.buffer, head.byteOffset).getUint16(10, true) : 0;
    return { chunks, preSkip };
  }

  // Records the song: {parts (the file's bytes for a Blob), durationMs}. progress(fraction) is
  // called as the frames are made; sound is the decoded sound or null.
  async function recordSong({
    model, state, song, sound, codecs, width, height, isShown, pictureUrl, progress,
  }) {
    const length = Math.max(song.length, sound !== null ? sound.duration : 0);
    const frames = frameCount(length);
    const videoChunks = await encodeVideo({
      model, state, song, frames, width, height, video: codecs.video, isShown, pictureUrl,
      progress: (fraction) => progress(sound !== null ? fraction * 0.9 : fraction),
    });
    let audio = null;
    let audioChunks = [];
    if (sound !== null) {
      const channels = codecs.audio.config.numberOfChannels;
      const encoded = await encodeSound(sound, codecs.audio);
      audioChunks = encoded.chunks;
      audio = {
        codecId: 'A_OPUS', sampleRate: SAMPLE_RATE, channels,
        codecPrivate: Webm.opusHead(channels, encoded.preSkip, sound.sampleRate),
        codecDelayNs: Math.round((encoded.preSkip * 1e9) / SAMPLE_RATE),
        seekPreRollNs: OPUS_SEEK_PRE_ROLL_NS,
      };
      progress(1);
    }
    const durationMs = (frames * 1000) / FPS;
    const parts = Webm.writeWebm({
      video: { codecId: codecs.video.codecId, width, height, frameDurationNs: Math.round(1e9 / FPS) },
      audio, durationMs, videoChunks, audioChunks,
    });
    return { parts, durationMs };
  }

  exports.FPS = FPS;
  exports.frameCount = frameCount;
  exports.frameTimeUs = frameTimeUs;
  exports.frameState = frameState;
  exports.holdsItsMedia = holdsItsMedia;
  exports.chooseCodecs = chooseCodecs;
  exports.videoFileName = videoFileName;
  exports.decodeSound = decodeSound;
  exports.recordSong = recordSong;
})(typeof module === 'object' && module.exports ? module.exports : (globalThis.LqxSaveVideo = {}));

#!/usr/bin/env bash
# Runs lqxgen.exe --clip under Wine with a stand-in ffmpeg.exe beside it, which records the
# arguments it is given and the bytes fed to it: lqxgen.exe finds ffmpeg.exe in its own folder,
# names the song's sound and a clip with a Japanese name, and feeds one raw 256x256 RGBA picture a
# frame for as long as the sound lasts, each showing its moment's mouth; the clip appears under
# its name. Then the same without ffmpeg.exe: one line saying what to install, and no clip.
# usage: lqxgen_clip_wine_test.sh LQXGEN.exe STAND_IN_FFMPEG.exe WINE_RUN WINE_PREFIX SAMPLE_FOLDER WORK_FOLDER
set -euo pipefail
program=$1
stand_in=$2
wine_run=$3
prefix=$4
sample=$5
work=$6

fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work/bin" "$work/bare"
cp "$program" "$work/bin/lqxgen.exe"
cp "$stand_in" "$work/bin/ffmpeg.exe"
cp "$program" "$work/bare/lqxgen.exe"
cp -r "$sample" "$work/sample"
# Closed until 0.5 s, "a" until 1 s, "i" until 2 s; the sound lasts 2.5 s.
printf '0 5000000 pau\n5000000 10000000 a\n10000000 20000000 i\n' >"$work/song.lab"
python3 - "$work/song.wav" <<'PY'
import struct, sys
rate, seconds = 8000, 2.5
frames = int(rate * seconds)
data = b"\0\0" * frames
header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack(
    "<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(data))
open(sys.argv[1], "wb").write(header + data)
PY
(cd "$work" && "$wine_run" "$prefix" "$work/bin/lqxgen.exe" --song song.lab --clip 歌の動画.mp4 \
  --still sample) >"$work/out.txt" 2>"$work/err.txt" ||
  fail "lqxgen.exe --clip exited with status $?: $(cat "$work/err.txt")"
[ -f "$work/歌の動画.mp4" ] || fail "no clip 歌の動画.mp4: $(ls "$work")"
[ "$(cat "$work/歌の動画.mp4")" = video ] || fail "the clip is not what ffmpeg.exe wrote"
arguments=$(tr -d '\r' <"$work/bin/arguments.txt")
for expected in "-f rawvideo -pix_fmt rgba -s 256x256 -r 30 -i -" "-c:v libx264" "-c:a aac" \
  "-map 1:a:0"; do
  grep -qF -- "$(echo "$expected" | tr ' ' '\n')" <<<"$arguments" ||
    fail "ffmpeg.exe was not given $expected: $arguments"
done
grep -qE -- '(^|[\\:])song\.wav$' <<<"$arguments" ||
  fail "ffmpeg.exe was not given the sound song.wav: $arguments"

frame=$((256 * 256 * 4))
size=$(stat -c %s "$work/bin/input.bin")
[ "$size" -eq $((75 * frame)) ] || fail "ffmpeg.exe was fed $size bytes, not 75 frames of $frame"
frame_at() { tail -c +$(($1 * frame + 1)) "$work/bin/input.bin" | head -c "$frame" | md5sum; }
[ "$(frame_at 0)" = "$(frame_at 14)" ] || fail "the closed mouth changes before 0.5 s"
[ "$(frame_at 14)" != "$(frame_at 22)" ] || fail "the mouth does not open for a at 0.75 s"
[ "$(frame_at 22)" != "$(frame_at 45)" ] || fail "a and i look alike"
[ "$(frame_at 60)" = "$(frame_at 74)" ] || fail "the frames after the song are not one closed mouth"

(cd "$work" && "$wine_run" "$prefix" "$work/bare/lqxgen.exe" --song song.lab --clip 二つ目.mp4 \
  sample.lqx) >"$work/out.txt" 2>"$work/err.txt" && fail "lqxgen.exe without ffmpeg.exe succeeded"
[ "$(grep -c . "$work/err.txt")" -eq 1 ] || fail "not one line: $(cat "$work/err.txt")"
grep -q "ffmpeg.exe" "$work/err.txt" || fail "the line does not name ffmpeg.exe: $(cat "$work/err.txt")"
[ ! -e "$work/二つ目.mp4" ] || fail "a clip was written without ffmpeg"
echo "PASS: lqxgen.exe feeds ffmpeg.exe every frame of the song and says what to install without it"

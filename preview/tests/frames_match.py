#!/usr/bin/env python3
"""Compares a frame the renderer wrote with a screenshot of the page, over the frame's size from
the top-left corner: passes when at least SHARE of the pixels differ by at most TOLERANCE levels
in every channel. 8-bit RGB and RGBA PNGs, not interlaced (what Chromium and the renderer write).
  frames_match.py FRAME.png SCREENSHOT.png [TOLERANCE] [SHARE]"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG')
    at, idat, header = 8, b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f'{path}: not an 8-bit RGB or RGBA PNG without interlacing')
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(row)
        previous = row
    return width, height, channels, rows


def main():
    frame_path, shot_path = sys.argv[1], sys.argv[2]
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    share = float(sys.argv[4]) if len(sys.argv) > 4 else 0.999
    fw, fh, fc, frame = read_png(frame_path)
    sw, sh, sc, shot = read_png(shot_path)
    if sw < fw or sh < fh:
        print(f'the screenshot ({sw}x{sh}) is smaller than the frame ({fw}x{fh})')
        return 1
    close, worst = 0, 0
    for y in range(fh):
        for x in range(fw):
            a = frame[y][x * fc:x * fc + 3]
            b = shot[y][x * sc:x * sc + 3]
            difference = max(abs(a[c] - b[c]) for c in range(3))
            worst = max(worst, difference)
            close += difference <= tolerance
    if close < share * fw * fh:
        print(f'{fw * fh - close} of {fw * fh} pixels differ by more than {tolerance} '
              f'(at most {worst})')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the pixels psd-tools reads for every layer of every 8-bit RGB painting given, so that
the layered reader's own pixels can be compared with a second reader's.

    psd_tools_reference.py OUT_DIR PAINTING...

OUT_DIR/index.tsv gets one line a pixel layer, bottom of the stack first:
    painting  layer_number  name_in_hex  left  top  right  bottom  pixel_file_or_-
and each pixel file holds the layer's straight RGBA bytes, row after row.
Paintings psd-tools cannot open, or that are not 8-bit RGB, are listed with layer_number "-".
Exits 77 when psd-tools is not installed.
"""
import logging
import os
import sys
import warnings

try:
    from psd_tools import PSDImage
except ImportError:
    print("psd-tools is not installed (Debian package python3-psd-tools)")
    sys.exit(77)


def utf8_name(name):
    """psd-tools leaves characters outside the BMP as UTF-16 surrogate pairs: join them."""
    return name.encode("utf-16-le", "surrogatepass").decode("utf-16-le").encode("utf-8")


def main():
    # psd-tools warns about every tagged block it does not know; only the pixels matter here.
    warnings.simplefilter("ignore")
    logging.disable(logging.WARNING)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "index.tsv"), "w", encoding="utf-8") as index:
        for number, painting in enumerate(sys.argv[2:]):
            try:
                psd = PSDImage.open(painting)
            except Exception as error:  # pylint: disable=broad-except
                index.write(f"{painting}\t-\tpsd-tools cannot open it: {type(error).__name__}\n")
                continue
            if psd.depth != 8 or psd.color_mode != 3:
                index.write(f"{painting}\t-\tnot 8-bit RGB\n")
                continue
            # Clipped layers come once below their base and again in their group's list.
            layers, seen = [], set()
            for layer in psd.descendants():
                if not layer.is_group() and id(layer) not in seen:
                    seen.add(id(layer))
                    layers.append(layer)
            for layer_number, layer in enumerate(layers):
                left, top, right, bottom = layer.bbox
                picture = layer.topil() if right > left and bottom > top else None
                pixel_file = "-"
                if picture is not None:
                    pixel_file = f"{number}_{layer_number}.rgba"
                    with open(os.path.join(out_dir, pixel_file), "wb") as out:
                        out.write(picture.convert("RGBA").tobytes())
                name = utf8_name(layer.name).hex()
                index.write(f"{painting}\t{layer_number}\t{name}\t{left}\t{top}\t{right}\t"
                            f"{bottom}\t{pixel_file}\n")


if __name__ == "__main__":
    main()

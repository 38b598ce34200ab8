#!/usr/bin/env python3
"""The yardstick of the import's benchmark: psd-tools reads every layer of a painting and saves
each as a PNG picture, as a user of psd-tools would write it.

    psd_tools_import.py PAINTING OUT_DIR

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


def main():
    # psd-tools warns about every tagged block it does not know; only the pixels matter here.
    warnings.simplefilter("ignore")
    logging.disable(logging.WARNING)
    out_dir = sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    psd = PSDImage.open(sys.argv[1])
    layers = [layer for layer in psd.descendants() if not layer.is_group()]
    for number, layer in enumerate(layers):
        picture = layer.topil()
        if picture is not None:
            picture.save(os.path.join(out_dir, f"{number}.png"))


if __name__ == "__main__":
    main()

"""The same batch conversions done with Pillow, for comparison with ktpico.

    /usr/bin/python3 bench/pillow_convert.py [COUNT]

Makes COUNT (10000) random image files and icon files in a temporary directory, then times Pillow
converting all image files to icons and all icons to image files, each in this one process.
"""
import os
import random
import sys
import tempfile
import time

from PIL import Image

PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF]
FLAT_PALETTE = [c for rgb in PALETTE for c in ((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255)]
INDEX_OF = {((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255): i for i, rgb in enumerate(PALETTE)}


def ktpico_and_arguments(argv):
    """The ktpico the benchmarks measure (--ktpico=PATH, or the release build's), and the other arguments."""
    ktpico = next((a.split("=", 1)[1] for a in argv if a.startswith("--ktpico=")),
                  os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "release", "ktpico",
                               "ktpico"))
    return ktpico, [a for a in argv if not a.startswith("--ktpico=")]


def pack_image(pixels):
    out = bytearray([31, 0, 31, 0])
    for y in range(32):
        row = pixels[y * 32:(y + 1) * 32]
        for plane in (3, 2, 1, 0):
            for byte in range(4):
                v = 0
                for x in range(8):
                    v = (v << 1) | ((row[byte * 8 + x] >> plane) & 1)
                out.append(v)
    return bytes(out + b"\0\0")


def encode_icon(pixels):
    """The 766-byte icon file that ktpico reads and writes, so that Pillow reads the same files."""
    import struct
    head = struct.pack("<HHHBBBBHHII", 0, 1, 1, 32, 32, 16, 0, 0, 0, 744, 22)
    head += struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, 640, 0, 0, 0, 0)
    head += bytes(c for rgb in PALETTE for c in (rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255, 0))
    body = bytearray()
    for y in range(31, -1, -1):
        for x in range(0, 32, 2):
            body.append(pixels[y * 32 + x] * 16 + pixels[y * 32 + x + 1])
    return head + bytes(body) + bytes(128)


def unpack_image(data):
    pixels = [0] * 1024
    at = 4
    for y in range(32):
        for plane in (3, 2, 1, 0):
            for byte in range(4):
                v = data[at]
                at += 1
                for x in range(8):
                    if v & (0x80 >> x):
                        pixels[y * 32 + byte * 8 + x] |= 1 << plane
    return pixels


def to_icon(src, dst):
    with open(src, "rb") as f:
        pixels = unpack_image(f.read())
    im = Image.new("P", (32, 32))
    im.putpalette(FLAT_PALETTE)
    im.putdata(pixels)
    im.save(dst, format="ICO", sizes=[(32, 32)])


def to_image(src, dst):
    im = Image.open(src).convert("RGB")
    pixels = [INDEX_OF.get(p, 0) for p in im.getdata()]
    with open(dst, "wb") as f:
        f.write(pack_image(pixels))


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    rng = random.Random(1)
    with tempfile.TemporaryDirectory(prefix="ktp-pillow-") as root:
        for sub in ("ktp", "ico", "out_ico", "out_ktp"):
            os.mkdir(os.path.join(root, sub))
        images, icons = [], []
        for i in range(count):
            pixels = [rng.randrange(16) for _ in range(1024)]
            images.append(os.path.join(root, "ktp", "P%d.KTP" % i))
            with open(images[-1], "wb") as f:
                f.write(pack_image(pixels))
            icons.append(os.path.join(root, "ico", "P%d.ICO" % i))
            with open(icons[-1], "wb") as f:
                f.write(encode_icon(pixels))
        for name, inputs, convert, out, ext in (
                ("to-ico", images, to_icon, "out_ico", ".ICO"),
                ("to-ktp", icons, to_image, "out_ktp", ".KTP")):
            start = time.perf_counter()
            for src in inputs:
                stem = os.path.splitext(os.path.basename(src))[0]
                convert(src, os.path.join(root, out, stem + ext))
            elapsed = time.perf_counter() - start
            print("Pillow %s: %d files in %.0f ms (%.0f files/s)" % (name, count, elapsed * 1000,
                                                                      count / elapsed))


if __name__ == "__main__":
    main()

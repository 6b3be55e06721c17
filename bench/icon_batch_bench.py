"""Many-entry true-colour icons to image files: ktpico with one job and on every core, beside Pillow.

    /usr/bin/python3 bench/icon_batch_bench.py [--ktpico=PATH] [COUNT]

Makes COUNT (1000) icons with Pillow, each with entries of 16, 24, 32, 48, 64, 128 and 256 pixels in
32-bit colour with soft alpha edges, as application icons come; then times, each three times and
keeping the fastest, `ktpico to-ktp -j 1`, `ktpico to-ktp` (every core) and Pillow doing the same job
in this one process: take the 32 x 32 entry, blend it over black, map it to the 16 screen colours
and write the image file. Pillow's mapping is its own nearest colour in RGB, not CIELAB.
"""
import os
import random
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pillow_convert import FLAT_PALETTE, ktpico_and_arguments, pack_image  # noqa: E402

SIZES = [(16, 16), (24, 24), (32, 32), (48, 48), (64, 64), (128, 128), (256, 256)]


def make_icon(path, rng):
    """A disc shading between two colours on a transparent ground, with a soft edge."""
    a = Image.new("RGB", (256, 256), tuple(rng.randrange(256) for _ in range(3)))
    b = Image.new("RGB", (256, 256), tuple(rng.randrange(256) for _ in range(3)))
    picture = Image.composite(a, b, Image.linear_gradient("L").rotate(90))
    mask = Image.new("L", (1024, 1024), 0)
    ImageDraw.Draw(mask).ellipse((64, 64, 960, 960), fill=255)
    picture.putalpha(mask.resize((256, 256), Image.LANCZOS))
    picture.save(path, format="ICO", sizes=SIZES)


def pillow_to_ktp(src, dst, palette):
    im = Image.open(src)
    im.size = (32, 32)  # the 32 x 32 entry
    im = im.convert("RGBA")
    over_black = Image.alpha_composite(Image.new("RGBA", im.size, (0, 0, 0, 255)), im).convert("RGB")
    indices = list(over_black.quantize(palette=palette, dither=Image.Dither.NONE).getdata())
    with open(dst, "wb") as f:
        f.write(pack_image(indices))


def fastest(work, runs=3):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        work()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    ktpico, args = ktpico_and_arguments(sys.argv[1:])
    count = int(args[0]) if args else 1000
    rng = random.Random(1)
    palette = Image.new("P", (1, 1))
    palette.putpalette(FLAT_PALETTE)
    with tempfile.TemporaryDirectory(prefix="ktp-icons-") as root:
        os.mkdir(os.path.join(root, "ico"))
        icons = []
        for i in range(count):
            icons.append(os.path.join(root, "ico", "I%d.ico" % i))
            make_icon(icons[-1], rng)
        total = sum(os.path.getsize(p) for p in icons)
        print("%d icons of %d entries, %.1f MB" % (count, len(SIZES), total / 1e6))

        def run_ktpico(jobs):
            out = tempfile.mkdtemp(dir=root)
            command = [ktpico, "to-ktp", "-o", out] + (["-j", str(jobs)] if jobs else []) + icons
            subprocess.run(command, check=True)

        def run_pillow():
            out = tempfile.mkdtemp(dir=root)
            for src in icons:
                stem = os.path.splitext(os.path.basename(src))[0]
                pillow_to_ktp(src, os.path.join(out, stem + ".ktp"), palette)

        for name, work in (("ktpico, one job", lambda: run_ktpico(1)),
                           ("ktpico, %d cores" % len(os.sched_getaffinity(0)), lambda: run_ktpico(0)),
                           ("Pillow, one process", run_pillow)):
            elapsed = fastest(work)
            print("%-22s %6.0f ms  (%.0f files/s)" % (name, elapsed * 1000, count / elapsed))


if __name__ == "__main__":
    main()

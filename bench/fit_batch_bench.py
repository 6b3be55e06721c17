"""Large real icons scaled to 32 x 32 (--fit): ktpico with one job and on every core, beside Pillow.

    /usr/bin/python3 bench/fit_batch_bench.py [--ktpico=PATH] [COUNT]

Builds COUNT (1500) icons from the full-colour PNG icons that Debian packages install under
/usr/share/icons, 48 pixels and up (adwaita-icon-theme's legacy icons at 48 and 512 pixels, and
chromium, imagemagick-6.q16, openjdk-17-jre, vim-common and zutty: the packages are listed as found),
each scaled by Pillow to one entry that --fit must scale down: in turn a 256-pixel PNG entry and a
128-pixel 32-bit bitmap entry. Then times, five times each and quoting the median, `ktpico to-ktp --fit
-j 1`, `ktpico to-ktp --fit` (every core) and Pillow doing the same job in this one process: open, RGB,
box resize to 32 x 32, quantize to the 16 screen colours, write the image file. Prints ktpico's peak
memory too.
"""
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pillow_convert import FLAT_PALETTE, ktpico_and_arguments, pack_image  # noqa: E402


def sources():
    found = []
    for path in sorted(glob.glob("/usr/share/icons/**/*.png", recursive=True)):
        if "symbolic" in path:
            continue
        try:
            with Image.open(path) as im:
                if im.size[0] >= 48 and im.size[0] == im.size[1] and im.mode in ("RGBA", "RGB", "P", "LA"):
                    found.append(path)
        except OSError:
            pass
    return found


def packages(paths):
    owners = subprocess.run(["dpkg", "-S"] + paths, capture_output=True, text=True).stdout
    return sorted({line.split(":")[0] for line in owners.splitlines() if ":" in line})


def make_icons(paths, count, folder):
    icons = []
    for i in range(count):
        with Image.open(paths[i % len(paths)]) as im:
            picture = im.convert("RGBA")
        out = os.path.join(folder, "I%d.ico" % i)
        if i % 2 == 0:
            picture.resize((256, 256), Image.LANCZOS).save(out, format="ICO", sizes=[(256, 256)])
        else:
            picture.resize((128, 128), Image.LANCZOS).save(out, format="ICO", sizes=[(128, 128)],
                                                         bitmap_format="bmp")
        icons.append(out)
    return icons


def pillow_to_ktp(src, dst, palette):
    im = Image.open(src).convert("RGB").resize((32, 32), Image.BOX)
    indices = list(im.quantize(palette=palette, dither=Image.Dither.NONE).getdata())
    with open(dst, "wb") as f:
        f.write(pack_image(indices))


def median_time(work, runs=5):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    ktpico, args = ktpico_and_arguments(sys.argv[1:])
    count = int(args[0]) if args else 1500
    palette = Image.new("P", (1, 1))
    palette.putpalette(FLAT_PALETTE)
    paths = sources()
    print("%d source icons from: %s" % (len(paths), ", ".join(packages(paths))))
    with tempfile.TemporaryDirectory(prefix="ktp-fit-") as root:
        os.mkdir(os.path.join(root, "ico"))
        icons = make_icons(paths, count, os.path.join(root, "ico"))
        total = sum(os.path.getsize(p) for p in icons)
        print("%d icons (256-pixel PNG and 128-pixel bitmap entries), %.1f MB" % (count, total / 1e6))
        peak = [0]

        def run_ktpico(jobs):
            out = tempfile.mkdtemp(dir=root)
            command = [ktpico, "to-ktp", "--fit", "-o", out] + (["-j", str(jobs)] if jobs else []) + icons
            child = subprocess.Popen(command)
            _, status, usage = os.wait4(child.pid, 0)
            if status != 0:
                raise SystemExit("ktpico failed")
            peak[0] = max(peak[0], usage.ru_maxrss)

        def run_pillow():
            out = tempfile.mkdtemp(dir=root)
            for src in icons:
                stem = os.path.splitext(os.path.basename(src))[0]
                pillow_to_ktp(src, os.path.join(out, stem + ".ktp"), palette)

        results = {}
        for name, work in (("ktpico, one job", lambda: run_ktpico(1)),
                           ("ktpico, %d cores" % len(os.sched_getaffinity(0)), lambda: run_ktpico(0)),
                           ("Pillow, one process", run_pillow)):
            results[name] = median_time(work)
            print("%-22s %6.0f ms  (%.0f files/s)" % (name, results[name] * 1000, count / results[name]))
        pillow = results["Pillow, one process"]
        for name, elapsed in results.items():
            print("%-22s %.2fx Pillow" % (name, pillow / elapsed))
        print("ktpico peak memory %.1f MB" % (peak[0] / 1024))


if __name__ == "__main__":
    main()

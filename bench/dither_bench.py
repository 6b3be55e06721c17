"""How close --dither stays to real application icons, beside ImageMagick's Floyd-Steinberg remap.

    /usr/bin/python3 bench/dither_bench.py [--ktpico=PATH]

Each icon below is blended over black and box-scaled to 32 x 32 by Pillow, then mapped to the 16 screen
colours three ways: `ktpico to-png --dither`, `ktpico to-png` (no dithering) and ImageMagick's
`convert -dither FloydSteinberg -remap` a 16-pixel PNG of the same colours. Each result and the source
are blurred (Gaussian, radius 1) and compared pixel by pixel in CIEDE2000; the mean is printed per icon.
A pixel of a result is far when its colour differs from every source colour of its 3 x 3 neighbourhood
by more than 20 above that source colour's difference to its own nearest screen colour: the speckles
of a colour that is in no part of the picture. A pixel is alone in black when it is not black, every
pixel around it is, and its colour is the nearest screen colour of no source pixel of its 3 x 3
neighbourhood: the blue and grey dots in the black beside a soft red edge (the Debian logo); a dark
grey's own dither of black and grey counts too, so a few are fair. The targets: ktpico at least as
close as ImageMagick on nine pictures in ten, closer than undithered, and no more far pixels than
ImageMagick.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pillow_convert import PALETTE, ktpico_and_arguments  # noqa: E402

# Debian package, then file.
ICONS = [
    ("chromium", "/usr/share/icons/hicolor/256x256/apps/chromium.png"),
    ("imagemagick-6.q16", "/usr/share/icons/hicolor/256x256/apps/display-im6.q16.png"),
    ("zutty", "/usr/share/icons/hicolor/128x128/apps/zutty.png"),
    ("openjdk-17-jre", "/usr/share/icons/hicolor/48x48/apps/openjdk-17.png"),
    ("vim-common", "/usr/share/icons/hicolor/48x48/apps/gvim.png"),
    ("adwaita-icon-theme", "/usr/share/icons/Adwaita/48x48/legacy/accessories-calculator.png"),
    ("adwaita-icon-theme", "/usr/share/icons/Adwaita/48x48/legacy/accessories-character-map.png"),
    ("adwaita-icon-theme", "/usr/share/icons/Adwaita/48x48/legacy/accessories-dictionary.png"),
    ("adwaita-icon-theme", "/usr/share/icons/Adwaita/48x48/legacy/accessories-text-editor.png"),
    ("adwaita-icon-theme", "/usr/share/icons/Adwaita/48x48/legacy/utilities-terminal.png"),
    ("adwaita-icon-theme", "/usr/share/icons/Adwaita/48x48/legacy/help-browser.png"),
    ("adwaita-icon-theme", "/usr/share/icons/Adwaita/48x48/legacy/system-file-manager.png"),
    ("debconf", "/usr/share/pixmaps/debian-logo.png"),
]
SCREEN = np.array([((c >> 16) & 255, (c >> 8) & 255, c & 255) for c in PALETTE], dtype=float)
# The screen colours as the programs show them (the icon palette above differs in its light colours).
SCREEN[9:15] = [(0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF), (0xFF, 0x55, 0x55),
                (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55)]


def lab(rgb):
    c = np.asarray(rgb, dtype=float) / 255
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    m = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]])
    xyz = lin @ m.T / np.array([0.95047, 1.0, 1.08883])
    d = 6 / 29
    f = np.where(xyz > d ** 3, np.cbrt(xyz), xyz / (3 * d * d) + 4 / 29)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


def ciede2000(x, y):
    l1, a1, b1 = x[..., 0], x[..., 1], x[..., 2]
    l2, a2, b2 = y[..., 0], y[..., 1], y[..., 2]
    c7 = ((np.hypot(a1, b1) + np.hypot(a2, b2)) / 2) ** 7
    g = 0.5 * (1 - np.sqrt(c7 / (c7 + 25.0 ** 7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = np.hypot(a1p, b1), np.hypot(a2p, b2)
    h1 = np.degrees(np.arctan2(b1, a1p)) % 360
    h2 = np.degrees(np.arctan2(b2, a2p)) % 360
    both = c1p * c2p != 0
    dh = h2 - h1
    dh = np.where(dh > 180, dh - 360, np.where(dh < -180, dh + 360, dh))
    dh = np.where(both, dh, 0)
    dH = 2 * np.sqrt(c1p * c2p) * np.sin(np.radians(dh / 2))
    lm, cm = (l1 + l2) / 2, (c1p + c2p) / 2
    hm = np.where(np.abs(h1 - h2) <= 180, (h1 + h2) / 2,
                  np.where(h1 + h2 < 360, (h1 + h2 + 360) / 2, (h1 + h2 - 360) / 2))
    hm = np.where(both, hm, h1 + h2)
    t = (1 - 0.17 * np.cos(np.radians(hm - 30)) + 0.24 * np.cos(np.radians(2 * hm)) +
         0.32 * np.cos(np.radians(3 * hm + 6)) - 0.20 * np.cos(np.radians(4 * hm - 63)))
    theta = 30 * np.exp(-(((hm - 275) / 25) ** 2))
    rc = 2 * np.sqrt(cm ** 7 / (cm ** 7 + 25.0 ** 7))
    sl = 1 + 0.015 * (lm - 50) ** 2 / np.sqrt(20 + (lm - 50) ** 2)
    sc, sh = 1 + 0.045 * cm, 1 + 0.015 * cm * t
    rt = -np.sin(np.radians(2 * theta)) * rc
    dl, dc, dhh = (l2 - l1) / sl, (c2p - c1p) / sc, dH / sh
    return np.sqrt(dl ** 2 + dc ** 2 + dhh ** 2 + rt * dc * dhh)


def blurred_lab(im):
    return lab(np.asarray(im.filter(ImageFilter.GaussianBlur(1)), dtype=float))


def far_pixels(source, result):
    src, out = lab(np.asarray(source, dtype=float)), lab(np.asarray(result, dtype=float))
    screen = lab(SCREEN)
    best = ciede2000(src[..., None, :], screen[None, None, :, :]).min(-1)  # each source pixel's floor
    far = 0
    for y in range(32):
        for x in range(32):
            ys, xs = slice(max(0, y - 1), y + 2), slice(max(0, x - 1), x + 2)
            d = ciede2000(out[y, x][None, None, :], src[ys, xs]) - best[ys, xs]
            far += bool(d.min() > 20)
    return far


def alone_in_black(source, result):
    src, out = lab(np.asarray(source, dtype=float)), np.asarray(result, dtype=int)
    screen = lab(SCREEN)
    nearest = ciede2000(src[..., None, :], screen[None, None, :, :]).argmin(-1)
    index = {tuple(int(v) for v in SCREEN[i]): i for i in range(16)}
    shown = np.array([[index[tuple(out[y, x])] for x in range(32)] for y in range(32)])
    alone = 0
    for y in range(32):
        for x in range(32):
            ys, xs = slice(max(0, y - 1), y + 2), slice(max(0, x - 1), x + 2)
            around = shown[ys, xs]
            alone += bool(shown[y, x] != 0 and (around != 0).sum() == 1 and shown[y, x] not in nearest[ys, xs])
    return alone


def main():
    ktpico, _ = ktpico_and_arguments(sys.argv[1:])
    with tempfile.TemporaryDirectory(prefix="ktp-dither-") as root:
        palette = os.path.join(root, "palette.png")
        Image.fromarray(SCREEN.astype(np.uint8)[None, :, :], "RGB").save(palette)
        wins, closer, far = 0, 0, {"ktpico": 0, "ImageMagick": 0, "undithered": 0}
        lone = dict(far)
        for package, path in ICONS:
            im = Image.open(path).convert("RGBA")
            over = Image.alpha_composite(Image.new("RGBA", im.size, (0, 0, 0, 255)), im).convert("RGB")
            source = over.resize((32, 32), Image.BOX)
            src = os.path.join(root, "src.png")
            source.save(src)
            results = {}
            for name, options in (("ktpico", ["--dither"]), ("undithered", [])):
                out = os.path.join(root, name)
                os.makedirs(out, exist_ok=True)
                subprocess.run([ktpico, "to-png"] + options + [src, "-o", out], check=True, capture_output=True)
                results[name] = Image.open(os.path.join(out, "src.png")).convert("RGB")
            magick = os.path.join(root, "magick.png")
            subprocess.run(["convert", src, "-dither", "FloydSteinberg", "-remap", palette, magick], check=True)
            results["ImageMagick"] = Image.open(magick).convert("RGB")
            reference = blurred_lab(source)
            mean = {k: float(ciede2000(reference, blurred_lab(v)).mean()) for k, v in results.items()}
            counts = {k: far_pixels(source, v) for k, v in results.items()}
            alone = {k: alone_in_black(source, v) for k, v in results.items()}
            if any(alone.values()):
                print("  alone in black: ktpico %d, ImageMagick %d, undithered %d" % (
                    alone["ktpico"], alone["ImageMagick"], alone["undithered"]))
            for k in far:
                far[k] += counts[k]
                lone[k] += alone[k]
            wins += mean["ktpico"] <= mean["ImageMagick"]
            closer += mean["ktpico"] < mean["undithered"]
            print("%-19s %-28s ktpico %5.2f (%3d far)  ImageMagick %5.2f (%3d far)  undithered %5.2f (%3d far)" % (
                package, os.path.basename(path), mean["ktpico"], counts["ktpico"], mean["ImageMagick"],
                counts["ImageMagick"], mean["undithered"], counts["undithered"]))
        n = len(ICONS)
        print("ktpico at least as close as ImageMagick on %d of %d, closer than undithered on %d of %d" % (
            wins, n, closer, n))
        print("far pixels: ktpico %d, ImageMagick %d, undithered %d" % (
            far["ktpico"], far["ImageMagick"], far["undithered"]))
        print("alone in black: ktpico %d, ImageMagick %d, undithered %d" % (
            lone["ktpico"], lone["ImageMagick"], lone["undithered"]))


if __name__ == "__main__":
    main()

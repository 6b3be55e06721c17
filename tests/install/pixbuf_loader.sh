#!/usr/bin/env bash
# The installed image loader, as a GTK program meets it: GdkPixbuf with a loaders cache that holds it
# and the installed file type, through python3-gi. Every sample gives the picture ktpico's PNG shows,
# pixel for pixel; every broken file gives an error, the codec's reason where the loader was reached.
#   bash tests/install/pixbuf_loader.sh BUILD_DIR SOURCE_DIR QUERY_LOADERS LOADER_DIR
source "$(dirname "$0")/installed.bash"
query=$3 loader_dir=$4
[ -x "$query" ] || { echo "$query is not installed: skipped"; exit 77; }
$python -c 'import gi; gi.require_version("GdkPixbuf", "2.0"); from gi.repository import GdkPixbuf' 2>/dev/null ||
    { echo "python3-gi with GdkPixbuf is not installed: skipped"; exit 77; }
module=$prefix/$loader_dir/libpixbufloader-ktp.so
[ -f "$module" ] || fail "the loader was not installed at $module"
[ -f "$build/install_test/staged/usr/$loader_dir/libpixbufloader-ktp.so" ] || fail "the staged install has no loader"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$query" "$module" >"$work/loaders.cache" || fail "$query refused $module"
export GDK_PIXBUF_MODULE_FILE=$work/loaders.cache XDG_DATA_DIRS=$prefix/share:/usr/share
mkdir "$work/png" "$work/broken"
"$prefix/bin/ktpico" to-png -o "$work/png" "$prefix"/share/ktp_icons/samples/*.KTP >/dev/null 2>&1 ||
    fail "ktpico to-png of the samples"

# name, then the bytes as hex (a run "HH*N" is N bytes HH), then the error's code in GdkPixbuf's domain
# (a broken picture is CORRUPT_IMAGE, whoever finds it), then the whole message where the loader was
# reached: what it is not, then why
cat >"$work/broken.txt" <<'CASES'
short.ktp	1f001f00616263	CORRUPT_IMAGE	Not a KTP picture: too short for its size words: 32 x 32 needs 516 bytes, the file has 7
one-short.ktp	1f001f00 00*511	CORRUPT_IMAGE	Not a KTP picture: too short for its size words: 32 x 32 needs 516 bytes, the file has 515
words.ktp	1f00	CORRUPT_IMAGE	Not a KTP picture: too short for its size words: 2 bytes, the two size words alone take 4
small.ktp	0f000f00 ff*512	CORRUPT_IMAGE	Not a KTP picture: not 32 x 32: its size words give 16 x 16
wide.ktp	1f000f00 ff*1024	CORRUPT_IMAGE	Not a KTP picture: not 32 x 32: its size words give 32 x 16
huge.ktp	ffffffff 00*600	CORRUPT_IMAGE	Not a KTP picture: not 32 x 32: its size words give 65536 x 65536
empty.ktp		CORRUPT_IMAGE	
CASES
$python - "$prefix/share/ktp_icons/samples" "$work/png" "$work/broken.txt" "$work/broken" <<'PY' || fail "GdkPixbuf"
import os, sys
import gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib
from PIL import Image
samples, pngs, table, broken = sys.argv[1:5]
bad = 0
names = sorted(n for n in os.listdir(samples) if n.endswith(".KTP"))
if not names:
    sys.exit("  no samples")
for name in names:
    pixbuf = GdkPixbuf.Pixbuf.new_from_file(os.path.join(samples, name))
    want = Image.open(os.path.join(pngs, name[:-4] + ".PNG")).convert("RGB")
    if (pixbuf.get_width(), pixbuf.get_height()) != want.size:
        print("  %s is %d x %d" % (name, pixbuf.get_width(), pixbuf.get_height()))
        bad += 1
        continue
    data, stride, channels = pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_n_channels()
    for y in range(want.size[1]):
        for x in range(want.size[0]):
            got = tuple(data[y * stride + x * channels:y * stride + x * channels + 3])
            if got != want.getpixel((x, y)):
                print("  %s pixel %d,%d is %s, ktpico shows %s" % (name, x, y, got, want.getpixel((x, y))))
                bad += 1
                break
for line in open(table):
    name, hexes, code, reason = (line.rstrip("\n").split("\t") + ["", "", ""])[:4]
    data = b""
    for part in hexes.split():
        byte, _, count = part.partition("*")
        data += bytes.fromhex(byte) * (int(count) if count else 1)
    path = os.path.join(broken, name)
    open(path, "wb").write(data)
    try:
        GdkPixbuf.Pixbuf.new_from_file(path)
        print("  %s loaded" % name)
        bad += 1
    except GLib.Error as e:
        want = (GdkPixbuf.PixbufError.quark(), int(getattr(GdkPixbuf.PixbufError, code)))
        if (GLib.quark_from_string(e.domain), e.code) != want:
            print("  %s: error %s %d (%s), expected %s %s" % (name, e.domain, e.code, e.message,
                                                          GLib.quark_to_string(want[0]), code))
            bad += 1
        # GdkPixbuf puts the file's name before the loader's own message, which is the rest.
        if reason and not e.message.endswith(": " + reason):
            print("  %s: '%s', expected '%s'" % (name, e.message, reason))
            bad += 1
# Asked only for its size, as a file chooser asks (the size handler answers 0 for a side), the loader
# gives the size and ends well, with no picture made.
for name in names[:3]:
    for answer in [(0, 0), (0, 32), (32, 0)]:
        path = os.path.join(samples, name)
        seen = []
        def only_the_size(loader, width, height):
            seen.append((width, height))
            loader.set_size(*answer)
        loader = GdkPixbuf.PixbufLoader.new_with_type("ktp")
        loader.connect("size-prepared", only_the_size)
        loader.write(open(path, "rb").read())
        try:
            closed = loader.close()
        except GLib.Error as e:
            closed = "error %s %d (%s)" % (e.domain, e.code, e.message)
        if closed is not True or seen != [(32, 32)] or loader.get_pixbuf() is not None:
            print("  %s, asked only for its size (%d x %d): close gave %s, the size %s, a picture %s" %
                  (name, answer[0], answer[1], closed, seen, loader.get_pixbuf()))
            bad += 1
    info = GdkPixbuf.Pixbuf.get_file_info(path)
    if info[0] is None or info[0].get_name() != "ktp" or tuple(info[1:]) != (32, 32):
        print("  %s: file info %s" % (name, info))
        bad += 1
print("%d samples loaded, %d broken files refused" % (len(names), sum(1 for _ in open(table))))
sys.exit(1 if bad else 0)
PY
finish "image loader"

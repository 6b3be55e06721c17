# What the install checks share, sourced by them: the two installs that the install.prefix test made
# of the build (BUILD_DIR, the first argument), a failure count, and a picture check.
set -u
build=$1
prefix=$build/install_test/prefix
staged=$build/install_test/staged/usr
python=/usr/bin/python3
[ -d "$prefix" ] || { echo "FAIL: no install at $prefix"; exit 1; }

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# require TOOL...: a check whose outside tool is missing is skipped, not passed.
require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
    done
}
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "$1: all checks passed"
}

# check_picture PNG GRID SIZE: PNG is SIZE x SIZE pixels and shows the 32 x 32 grid text GRID, every
# grid pixel a crisp SIZE/32 square in the colour the programs' screen gives its index.
check_picture() {
    $python - "$@" <<'PY'
import sys
from PIL import Image
png, grid, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
screen = ["000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
          "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"]
rows = [l.strip() for l in open(grid) if l.strip() and not l.startswith("#")]
image = Image.open(png)
if image.size != (size, size):
    sys.exit("  %s is %d x %d, expected %d x %d" % (png, *image.size, size, size))
rgb = image.convert("RGB")
step = size // 32
bad = [(x, y) for y in range(size) for x in range(size)
       if "%02X%02X%02X" % rgb.getpixel((x, y)) != screen[int(rows[y // step][x // step], 16)]]
for x, y in bad[:5]:
    print("  %s pixel %d,%d is %02X%02X%02X, expected %s"
          % (png, x, y, *rgb.getpixel((x, y)), screen[int(rows[y // step][x // step], 16)]))
sys.exit(1 if bad else 0)
PY
}

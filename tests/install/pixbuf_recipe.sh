#!/usr/bin/env bash
# The README's recipe for the image loader of an install to another prefix works as written: its code
# block, run in a fresh home with the prefix of the test's install put in, lets GdkPixbuf open an image
# file by its name, through the list of loaders and the file types the recipe points at.
#   bash tests/install/pixbuf_recipe.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/installed.bash"
readme=$2/README.md
$python -c 'import gi; gi.require_version("GdkPixbuf", "2.0"); from gi.repository import GdkPixbuf' 2>/dev/null ||
    { echo "python3-gi with GdkPixbuf is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The block: from its prefix line to the blank line after it, its four-space indent taken off.
sed -n '/^    prefix=~\/.local  /,/^$/p' "$readme" | sed 's/^    //' >"$work/recipe"
grep -q '^query=' "$work/recipe" || { echo "FAIL: no recipe for another prefix in $readme"; exit 1; }
sed -i "s|^prefix=~/.local|prefix=$prefix|" "$work/recipe"
cp "$prefix/share/ktp_icons/samples/VIS.KTP" "$work/vis.ktp"
mkdir "$work/home"
opened=$(env -i PATH=/usr/bin:/bin HOME="$work/home" bash -c 'set -e; source "$1"; shift; exec "$@"' recipe \
    "$work/recipe" $python - "$work/vis.ktp" 2>&1 <<'PY'
import sys
import gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf
pixbuf = GdkPixbuf.Pixbuf.new_from_file(sys.argv[1])
print(pixbuf.get_width(), pixbuf.get_height())
PY
) || fail "GdkPixbuf after the README's recipe: $opened"
[ "$opened" = "32 32" ] || fail "GdkPixbuf after the README's recipe gives $opened"
finish "the README's loader recipe"

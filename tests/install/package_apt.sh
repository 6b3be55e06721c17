#!/usr/bin/env bash
# The package installed with apt on this machine, as a user installs it: its dependencies are met, the
# programs start, GdkPixbuf opens an image file through the system's own loaders cache and file type
# database (refreshed by the triggers of the packages that own them), and the menu cache knows the
# programs. apt purge then leaves no file of it: the file system's listing is as before.
# It changes the system, so it runs only when asked (KTP_SYSTEM_TESTS=1, as root), and it purges only
# the install it made: a package installed before, by anyone, is left alone and the test skipped.
#   KTP_SYSTEM_TESTS=1 bash tests/install/package_apt.sh BUILD_DIR
set -u
build=$1
skip() {
    echo "skipped: $*"
    exit 77
}
[ "${KTP_SYSTEM_TESTS:-}" = 1 ] || skip "this test installs the package into the system with apt and purges it" \
    "again; KTP_SYSTEM_TESTS=1 runs it (as root), as .ci/run does"
[ "$(id -u)" = 0 ] || skip "not root: the package is not installed here"
command -v apt-get >/dev/null 2>&1 || skip "apt-get is missing"
deb=$(ls "$build"/package_test/*.deb 2>/dev/null | head -1)
[ -f "$deb" ] || { echo "FAIL: no package in $build/package_test (the install.package test makes it)"; exit 1; }
name=$(dpkg-deb -f "$deb" Package)
installed() { dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'ok installed\|config-files'; }
installed && skip "$name is installed on this machine already, and this test purges only an install it made"
# One such test on the machine at a time, whichever checkout it comes from: while one holds the lock
# from before its install to after its purge, another sees the package installed or the lock taken.
# (KTP_PACKAGE_TEST_LOCK names another lock file, for the test of this script.)
locks=/run/lock
[ -d "$locks" ] && [ -w "$locks" ] || locks=/tmp
exec 9>"${KTP_PACKAGE_TEST_LOCK:-$locks/$name-package-test.lock}"
flock -n 9 || skip "another checkout's package test is installing $name on this machine now"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
purge() { ! installed || "${apt[@]}" purge "$name" >"$work/purge.log" 2>&1; }
# Whatever of the package is on the machine from here on is this test's own, and goes whatever happens.
cleanup() {
    purge || cat "$work/purge.log"
    rm -rf "$work"
}
trap cleanup EXIT

# The places a package's files and the desktop's caches live, by name; apt's and dpkg's own records
# and the logs change with any install.
listing() {
    find /usr /etc /opt /var/lib /var/cache -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt \
        -o -path /var/cache/apt -o -path /var/cache/debconf -o -path /var/cache/man -o -path /var/lib/ucf \) -prune \
        -o -print 2>/dev/null | LC_ALL=C sort
}
listing >"$work/before"
"${apt[@]}" install "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAIL: apt install"; exit 1; }
installed || fail "$name is not installed after apt install"

for program in tegelzet rastrum ktpico; do
    version=$(env -u DISPLAY timeout 20 "/usr/bin/$program" --version 2>&1) || fail "$program --version: $version"
    [[ "$version" == "$program "* ]] || fail "$program --version says '$version'"
done
grep -q libpixbufloader-ktp "$(pkg-config --variable=gdk_pixbuf_cache_file gdk-pixbuf-2.0 2>/dev/null ||
    echo /usr/lib/x86_64-linux-gnu/gdk-pixbuf-2.0/2.10.0/loaders.cache)" || fail "the loaders cache lacks the loader"
grep -q 'tegelzet.desktop' /usr/share/applications/mimeinfo.cache || fail "the menu cache does not know tegelzet"
# A new session: no loaders cache or data directories of its own, only what the system has.
cp /usr/share/ktp_icons/samples/VIS.KTP "$work/vis.ktp"
loaded=$(env -i PATH=/usr/bin:/bin HOME="$work" /usr/bin/python3 - "$work/vis.ktp" 2>&1 <<'PY'
import sys
import gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf
pixbuf = GdkPixbuf.Pixbuf.new_from_file(sys.argv[1])
print(pixbuf.get_width(), pixbuf.get_height())
PY
) || fail "GdkPixbuf does not open an image file: $loaded"
[ "$loaded" = "32 32" ] || fail "GdkPixbuf gives $loaded"
dpkg -L "$name" | LC_ALL=C sort >"$work/files"

purge || { cat "$work/purge.log"; fail "apt purge"; }
installed && fail "$name is still installed"
while IFS= read -r file; do
    [ "$file" = /. ] && continue
    [ -f "$file" ] && fail "apt purge left $file"
done <"$work/files"
grep -q libpixbufloader-ktp /usr/lib/x86_64-linux-gnu/gdk-pixbuf-2.0/2.10.0/loaders.cache &&
    fail "the loaders cache still names the loader"
grep -q 'tegelzet.desktop' /usr/share/applications/mimeinfo.cache && fail "the menu cache still names tegelzet"
listing >"$work/after"
cmp -s "$work/before" "$work/after" ||
    fail "the file system differs after purge: $(diff "$work/before" "$work/after" | grep '^[<>]' | head -10)"
[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "apt: $name installed, started, opened an image file, and purged without a trace"

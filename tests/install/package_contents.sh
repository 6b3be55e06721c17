#!/usr/bin/env bash
# scripts/package.sh makes a Debian package of the build that lintian finds no error in; it holds
# what an install to /usr holds, in Debian's form (compressed pages, the documentation under the
# package's name with its copyright and changelog, stripped programs), and nothing of the removal
# script; every library its programs and loader need is there by a package its dependencies name.
#   bash tests/install/package_contents.sh BUILD_DIR SOURCE_DIR LOADER_DIR
set -u
build=$1 source_dir=$2 loader_dir=$3
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
out=$build/package_test
deb=$(bash "$source_dir/scripts/package.sh" "$build" "$out" 2>"$out.report" | tail -1)
status=$?
[ -s "$out.report" ] && { echo "scripts/package.sh said:"; cat "$out.report"; }
[ "$status" = 0 ] && [ -f "$deb" ] || { echo "FAIL: no package ($status)"; exit 1; }
command -v lintian >/dev/null 2>&1 || fail "lintian is not installed: the package went unchecked"
grep -q '^E: ' "$out.report" && fail "lintian reports errors"

[ "$(dpkg-deb -f "$deb" Package)" = ktp-icons ] || fail "the package is named $(dpkg-deb -f "$deb" Package)"
# Its maintainer is the address the README gives for reports, one that takes mail, and the package's
# copyright and changelog name the same.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -qi 'no-\?reply' <<<"$maintainer" && fail "the maintainer is a no-reply address: $maintainer"
sed -n '/^## Reports/,/^## /p' "$source_dir/README.md" | tr '\n' ' ' | grep -qF "$maintainer" ||
    fail "the README's reports section does not name the maintainer $maintainer"
grep -qxF "Upstream-Contact: $maintainer" "$source_dir/desktop/package/copyright" ||
    fail "the copyright's contact is not the maintainer $maintainer"
[ "$(grep -m1 '^ -- ' "$source_dir/desktop/package/changelog" | sed 's/^ -- \(.*\)  .*$/\1/')" = "$maintainer" ] ||
    fail "the changelog's latest entry is not signed by the maintainer $maintainer"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' | grep -v '/$' | LC_ALL=C sort >"$out/contents"
expected=(usr/bin/tegelzet usr/bin/rastrum usr/bin/ktpico
          usr/share/applications/tegelzet.desktop usr/share/applications/rastrum.desktop
          usr/share/mime/packages/ktp.xml usr/share/thumbnailers/ktp.thumbnailer
          usr/share/man/man1/tegelzet.1.gz usr/share/man/man1/rastrum.1.gz usr/share/man/man1/ktpico.1.gz
          usr/share/doc/ktp-icons/copyright usr/share/doc/ktp-icons/changelog.gz
          usr/share/doc/ktp-icons/README.md usr/$loader_dir/libpixbufloader-ktp.so)
for program in tegelzet rastrum; do
    for size in 32 64 128; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/$program.png"); done
done
for grid in "$source_dir"/samples/*.txt; do
    [ "$(basename "$grid")" != CMakeLists.txt ] || continue
    stem=$(basename "$grid" .txt)
    expected+=("usr/share/ktp_icons/samples/${stem^^}.KTP" "usr/share/ktp_icons/samples/${stem^^}.ICO")
done
for file in "${expected[@]}"; do grep -qx "$file" "$out/contents" || fail "the package lacks $file"; done
for file in usr/bin/uninstall-ktp_icons usr/share/ktp_icons/installed-files; do
    grep -qx "$file" "$out/contents" && fail "the package holds $file"
done
grep -E '\.cache$|/mime/mime|/globs2?$' "$out/contents" && fail "the package holds a desktop cache"

rm -rf "$out/tree"
dpkg-deb -x "$deb" "$out/tree"
for page in tegelzet rastrum ktpico; do
    gzip -t "$out/tree/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzip"
done
# gzip -n keeps no name and no time: the bytes depend on the page alone.
[ "$(head -c 8 "$out/tree/usr/share/man/man1/ktpico.1.gz" | od -An -tx1 | tr -d ' ')" = 1f8b080000000000 ] ||
    fail "ktpico.1.gz keeps a name or a time"
zcat "$out/tree/usr/share/doc/ktp-icons/changelog.gz" | head -1 | grep -q '^ktp-icons (' ||
    fail "the changelog does not begin with the package"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$out/tree/usr/share/doc/ktp-icons/copyright" || fail "the copyright file is not machine-readable"
for binary in usr/bin/tegelzet usr/bin/rastrum usr/bin/ktpico usr/$loader_dir/libpixbufloader-ktp.so; do
    readelf -S "$out/tree/$binary" | grep -qE '\.symtab|\.debug_' && fail "$binary is not stripped"
done

# Every library each binary needs, found where the system has it, belongs to a package named in the
# dependencies.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for binary in usr/bin/tegelzet usr/bin/rastrum usr/bin/ktpico usr/$loader_dir/libpixbufloader-ktp.so; do
    for library in $(readelf -d "$out/tree/$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(ldconfig -p | awk -v l="$library" '$1 == l && /x86-64/ {print $NF; exit}')
        [ -n "$path" ] || { fail "$binary needs $library, which this system lacks"; continue; }
        owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
        [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
        [[ ", $depends" == *", $owner "* || ", $depends" == *", $owner,"* || ", $depends" == *", $owner" ]] ||
            fail "$binary needs $library of $owner, which the dependencies do not name"
    done
done
[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "package: $deb, lintian without errors, contents and dependencies as expected"

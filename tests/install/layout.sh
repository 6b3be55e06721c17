#!/usr/bin/env bash
# Every file of an install is where the desktop and the shell look for it, under the prefix given
# and, staged, under DESTDIR; the application icons are the grid-text pictures, scaled crisply.
#   bash tests/install/layout.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/installed.bash"
source_dir=$2

expected=(bin/tegelzet bin/rastrum bin/ktpico
          share/applications/tegelzet.desktop share/applications/rastrum.desktop
          share/mime/packages/ktp.xml share/thumbnailers/ktp.thumbnailer
          share/man/man1/tegelzet.1 share/man/man1/rastrum.1 share/man/man1/ktpico.1
          share/doc/ktp_icons/LICENSE share/doc/ktp_icons/README.md
          bin/uninstall-ktp_icons share/ktp_icons/installed-files)
for program in tegelzet rastrum; do
    for size in 32 64 128; do expected+=("share/icons/hicolor/${size}x$size/apps/$program.png"); done
done
for grid in "$source_dir"/samples/*.txt; do
    [ "$(basename "$grid")" != CMakeLists.txt ] || continue
    stem=$(basename "$grid" .txt)
    expected+=("share/ktp_icons/samples/${stem^^}.KTP" "share/ktp_icons/samples/${stem^^}.ICO")
done

for root in "$prefix" "$staged"; do
    for file in "${expected[@]}"; do
        [ -f "$root/$file" ] || fail "$root/$file was not installed"
    done
    for program in tegelzet rastrum ktpico; do
        [ -x "$root/bin/$program" ] || fail "$root/bin/$program is not executable"
    done
    cmp -s "$root/share/doc/ktp_icons/LICENSE" "$source_dir/LICENSE" || fail "$root: LICENSE differs"
done
# The staged install went nowhere but under DESTDIR, and the installed programs run from there.
[ "$(ls "$build/install_test/staged")" = usr ] || fail "the staged install left $(ls "$build/install_test/staged")"
version=$("$staged/bin/ktpico" --version) || fail "the installed ktpico does not run"
[[ "$version" == "ktpico "* ]] || fail "the installed ktpico says '$version'"
# A user's install is seen by the desktop at once; a staged one leaves the caches to its package.
[ -f "$prefix/share/mime/mime.cache" ] || fail "the install did not refresh the file type database"
[ ! -e "$staged/share/mime/mime.cache" ] || fail "the staged install wrote a file type database"

for program in tegelzet rastrum; do
    for size in 32 64 128; do
        [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/$program.png" ] || continue
        check_picture "$prefix/share/icons/hicolor/${size}x$size/apps/$program.png" \
            "$source_dir/desktop/icons/$program.txt" "$size" || fail "the $size-pixel icon of $program"
    done
done
finish "install layout"

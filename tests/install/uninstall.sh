#!/usr/bin/env bash
# The uninstall target removes exactly what an install into a prefix put there, whatever a staged
# install did since, and leaves the desktop's caches describing what is left: none where nothing is
# left, refreshed where another program's entry and file type remain. The script the install puts
# beside the programs does the same without the build tree.
#   bash tests/install/uninstall.sh BUILD_DIR CMAKE
set -u
build=$1 cmake=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
for tool in update-mime-database update-desktop-database; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
listing() { (cd "$1" && find . -type f | LC_ALL=C sort); }

# A prefix that another program uses already: its menu entry and its file type stay, and the caches
# then know them and nothing of ours.
other=$work/other
mkdir -p "$other/share/applications" "$other/share/mime/packages"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other %%f\nMimeType=text/x-other;\n' \
    >"$other/share/applications/other.desktop"
cat >"$other/share/mime/packages/other.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-other"><comment>other</comment><glob pattern="*.other"/></mime-type>
</mime-info>
XML
update-mime-database "$other/share/mime"
update-desktop-database "$other/share/applications"
listing "$other" >"$work/other.before"

for case in fresh other; do
    prefix=$work/$case
    "$cmake" --install "$build" --prefix "$prefix" >/dev/null || { fail "install into $prefix"; continue; }
    [ -x "$prefix/bin/tegelzet" ] || fail "$case: the install put no tegelzet there"
    grep -q tegelzet "$prefix/share/applications/mimeinfo.cache" || fail "$case: the install left the menu cache"
    # A staging since must change nothing of what is removed, nor be removed itself.
    rm -rf "$work/staged"
    DESTDIR=$work/staged "$cmake" --install "$build" --prefix /usr >/dev/null || fail "$case: staging"
    listing "$work/staged" >"$work/staged.before"
    report=$("$cmake" --build "$build" --target uninstall 2>&1) || fail "$case: uninstall target: $report"
    listing "$work/staged" | cmp -s - "$work/staged.before" || fail "$case: the uninstall changed the staging"
    if [ $case = fresh ]; then
        left=$(listing "$prefix")
        [ -z "$left" ] || fail "fresh: the uninstall left $(echo $left)"
    else
        listing "$prefix" | cmp -s - "$work/other.before" ||
            fail "other: the uninstall left $(listing "$prefix" | diff "$work/other.before" - | grep '^[<>]')"
        grep -q 'x-ktp' "$prefix/share/mime/globs2" && fail "other: the file type cache still knows ours"
        grep -q 'x-other' "$prefix/share/mime/globs2" || fail "other: the file type cache lost the other type"
        grep -q 'tegelzet\|rastrum' "$prefix/share/applications/mimeinfo.cache" &&
            fail "other: the menu cache still names ours"
        grep -q 'other.desktop' "$prefix/share/applications/mimeinfo.cache" || fail "other: the menu cache lost its entry"
    fi
done
[ ! -e "$build/installed-prefix" ] || fail "the build still records an install"
report=$("$cmake" --build "$build" --target uninstall 2>&1) && fail "an uninstall with nothing installed succeeded"
grep -q "nothing to uninstall" <<<"$report" || fail "an uninstall with nothing installed said: $report"

# Without the build tree: the installed script alone, from a plain environment.
prefix=$work/alone
"$cmake" --install "$build" --prefix "$prefix" >/dev/null && rm -f "$build/installed-prefix"
report=$(env -i PATH=/usr/bin:/bin sh "$prefix/bin/uninstall-ktp_icons" 2>&1) || fail "the removal script: $report"
left=$(listing "$prefix")
[ -z "$left" ] || fail "the removal script left $(echo $left)"

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "uninstall: everything of the install removed, the caches refreshed, the staging untouched"

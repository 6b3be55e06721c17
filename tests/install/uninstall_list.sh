#!/usr/bin/env bash
# The removal script takes its list of installed files as a list of plain paths inside the prefix: an
# entry that is absolute, climbs out, or is written with an empty or "." part is not ours and is skipped
# with a line naming it, the file it names left alone. What the removal leaves is the prefix's own
# frame: its first level (bin, lib, share) and the level below, never deeper.
#   bash tests/install/uninstall_list.sh BUILD_DIR CMAKE
set -u
build=$1 cmake=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: install into $prefix"; exit 1; }
# The script alone removes this install; the build keeps no record of it.
rm -f "$build/installed-prefix"
list=$prefix/share/ktp_icons/installed-files
[ -s "$list" ] || { echo "FAIL: the install wrote no list at $list"; exit 1; }
(cd "$prefix" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/dirs.before"

# An installed file that is now a link to nowhere is still the install's: it goes.
dangling=$(grep -m1 '^share/ktp_icons/samples/' "$list")
[ -n "$dangling" ] || { echo "FAIL: the list names no sample"; exit 1; }
rm -f "$prefix/$dangling" && ln -s nowhere "$prefix/$dangling"

# Files of no install, each named by one entry that is not a plain path inside the prefix.
mkdir -p "$prefix/share/keep"
for file in keep/a keep/b keep/c keep/d; do echo kept >"$prefix/share/$file"; done
echo kept >"$prefix/top.txt"
echo kept >"$work/outside.txt"
entries=("share//keep/a" "share/./keep/b" "./share/keep/c" "share/keep/d/." "$prefix/top.txt" "/top.txt"
    "../outside.txt" "share/keep/../../top.txt")
printf '%s\n' "${entries[@]}" >>"$list"

env -i PATH=/usr/bin:/bin sh "$prefix/bin/uninstall-ktp_icons" >"$work/out" 2>"$work/err" ||
    fail "the removal script failed: $(cat "$work/err")"
for file in share/keep/a share/keep/b share/keep/c share/keep/d top.txt; do
    [ -f "$prefix/$file" ] || fail "$file was removed through an entry that is no plain path"
done
[ -f "$work/outside.txt" ] || fail "a file outside the prefix was removed"
for entry in "${entries[@]}"; do
    grep -qF "skipped '$entry', not a path inside $prefix" "$work/err" ||
        fail "no line says '$entry' was skipped"
done
[ -e "$prefix/bin/tegelzet" ] && fail "the plain entries were not removed"
[ -L "$prefix/$dangling" ] && fail "the link to nowhere of $dangling was left"

# The frame: every folder the install made one or two levels down stays, but for the caches' folders,
# which go with the last entry they describe, and the install's own folder; every deeper one goes.
while IFS= read -r dir; do
    depth=$(awk -F/ '{ print NF }' <<<"$dir")
    case $dir in
    share/applications | share/mime | share/ktp_icons) [ -d "$prefix/$dir" ] && fail "$dir is left" ;;
    *) if [ "$depth" -le 2 ]; then
        [ -d "$prefix/$dir" ] || fail "the prefix's own $dir was removed"
    else
        [ -d "$prefix/$dir" ] && fail "$dir is left"
    fi ;;
    esac
done <"$work/dirs.before"

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "uninstall list: ${#entries[@]} entries that are no plain path skipped and their files kept; the frame kept"

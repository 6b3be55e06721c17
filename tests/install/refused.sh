#!/usr/bin/env bash
# The install copies nothing unless it can copy everything. Where a folder it copies into may not be
# written, where a file stands where it needs a folder or a folder where it puts a file, or where less
# space is free than the copies take, it refuses with one line saying why and what to do, and the
# prefix holds afterwards exactly what it held before. Where df says nothing it goes on and says the
# space was not checked; over an install of its own it needs next to no space. A copy that fails even
# so (a file size limit stands in for a disk that fills) leaves the list of the whole install and its
# removal script, and the build's uninstall target then takes away what was copied. Every prefix is in
# the build folder; df is a stand-in where its answer matters.
#   bash tests/install/refused.sh BUILD_DIR CMAKE
source "$(dirname "$0")/installed.bash"
cmake=$2
dir=$build/refused_test
[ -d "$dir" ] && chmod -R u+w "$dir" && rm -rf "$dir"
mkdir -p "$dir/stand-ins"
listing() { (cd "$1" && find . | LC_ALL=C sort); }
list=share/ktp_icons/installed-files

# df FREE: a stand-in that reports FREE KiB available on / for any path; "none" fails as for a path
# it cannot tell.
df_stand_in() {
    mkdir -p "$dir/stand-ins/$1"
    if [ "$1" = none ]; then
        printf '#!/bin/sh\necho "df: cannot read table of mounted file systems" >&2\nexit 1\n'
    else
        printf '#!/bin/sh\necho "Filesystem     1024-blocks     Used Available Capacity Mounted on"\n'
        printf 'echo "/dev/stand-in      2000000  1000000 %9d      50%% /"\n' "$1"
    fi >"$dir/stand-ins/$1/df"
    chmod +x "$dir/stand-ins/$1/df"
    echo "$dir/stand-ins/$1:$PATH"
}

# A folder of the install that may not be written: as a user, a folder of the prefix without write
# permission; as root, whom permissions do not stop, the install runs as nobody in a prefix of its
# own with that folder left to root.
as_user=()
unwritable() {
    mkdir -p "$1/share/ktp_icons/samples"
    if [ "$(id -u)" = 0 ]; then
        chown -R nobody "$1" && chown root "$1/share/ktp_icons/samples"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    else
        chmod 555 "$1/share/ktp_icons/samples"
    fi
}
file_in_the_way() {
    mkdir -p "$1/share"
    echo "not the install's" >"$1/share/ktp_icons"
}
folder_in_the_way() { mkdir -p "$1/share/doc/ktp_icons/README.md"; }

# case: name, the set-up of its prefix, the df stand-in's free KiB (- for the real df), what the
# refusal's line says (@ standing for the prefix)
cases=(
    "unwritable|unwritable|-|The install may not write in @/share/ktp_icons/samples (read-only, or another user's): install with sudo, or for yourself alone with --prefix ~/.local."
    "folder in the way|folder_in_the_way|-|@/share/doc/ktp_icons/README.md is a folder, and the install puts a file there: move it aside, or install elsewhere with --prefix DIR."
    "file in the way|file_in_the_way|-|@/share/ktp_icons is not a folder, and the install makes @/share/ktp_icons/samples inside it: move it aside, or install elsewhere with --prefix DIR."
    "no space|:|100|Too little space on /: the install needs"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name set_up free line <<<"$case"
    p=$dir/${name// /_}
    mkdir -p "$p"
    as_user=()
    $set_up "$p"
    if [ ${#as_user[@]} -gt 0 ] && ! "${as_user[@]}" test -r "$build/cmake_install.cmake"; then
        echo "$name: skipped, the install cannot run as nobody here (${as_user[*]} test -r the build failed)"
        continue
    fi
    path=$PATH
    [ "$free" = - ] || path=$(df_stand_in "$free")
    before=$(listing "$p")
    report=$(PATH=$path "${as_user[@]}" "$cmake" --install "$build" --prefix "$p" 2>&1) &&
        fail "$name: the install succeeded"
    after=$(listing "$p")
    [ "$after" = "$before" ] ||
        fail "$name: the refused install copied $(LC_ALL=C comm -13 <(echo "$before") <(echo "$after") | head -5)"
    grep -qF "${line//@/$p}" <<<"$report" || fail "$name: the refusal does not say '${line//@/$p}': $report"
    grep -q "nothing was installed" <<<"$report" ||
        fail "$name: the refusal does not say nothing was installed: $report"
done

# The build's record of its last install, which the installs below replace, is put back at the end.
record=$build/installed-prefix
[ -f "$record" ] && cp "$record" "$dir/record"
put_back() { if [ -f "$dir/record" ]; then cp "$dir/record" "$record"; else rm -f "$record"; fi; }

# df without an answer: the install is whole, and says what it did not check.
p=$dir/unchecked
report=$(PATH=$(df_stand_in none) "$cmake" --install "$build" --prefix "$p" 2>&1) ||
    fail "unchecked: the install failed: $report"
grep -q "The free space was not checked: df is missing or gave no answer" <<<"$report" ||
    fail "unchecked: the install does not say the space was not checked: $report"
cmp -s "$prefix/$list" "$p/$list" || fail "unchecked: the install's list differs from the whole install's"
sh "$p/bin/uninstall-ktp_icons" >/dev/null 2>&1 || fail "unchecked: the removal script failed"

# Over an install of its own the files replace what takes the same space: 100 KiB free are enough.
p=$dir/again
"$cmake" --install "$build" --prefix "$p" >/dev/null 2>&1 || fail "again: the first install failed"
report=$(PATH=$(df_stand_in 100) "$cmake" --install "$build" --prefix "$p" 2>&1) ||
    fail "again: the install over its own files was refused: $report"
sh "$p/bin/uninstall-ktp_icons" >/dev/null 2>&1 || fail "again: the removal script failed"

# Stopped partway: the list names all the install would have copied, and the removal leaves nothing;
# the prefix is given relative to the folder the install runs in, and the build's record names it whole.
p=$dir/partway
report=$(cd "$dir" && trap '' XFSZ && ulimit -f 64 && "$cmake" --install "$build" --prefix partway 2>&1) &&
    fail "partway: the install under a 64 KiB file limit succeeded"
grep -qF "Should the install stop partway, $p/bin/uninstall-ktp_icons removes what it copied" <<<"$report" ||
    fail "partway: the install did not say what removes a half install: $report"
if [ -f "$p/$list" ]; then
    cmp -s "$prefix/$list" "$p/$list" ||
        fail "partway: the list differs from the whole install's: $(diff "$prefix/$list" "$p/$list" | grep '^[<>]')"
else
    fail "partway: the install left no list of its files"
fi
report=$("$cmake" --build "$build" --target uninstall 2>&1) || fail "partway: the uninstall target: $report"
left=$(cd "$p" 2>/dev/null && find . -type f)
[ -z "$left" ] || fail "partway: the removal left $(echo $left)"
put_back

[ "$failures" = 0 ] && chmod -R u+w "$dir" && rm -rf "$dir"
finish "refused"

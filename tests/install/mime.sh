#!/usr/bin/env bash
# With the installed file type in the prefix's database, the desktop's own query names image/x-ktp
# for an image file by its extension in either case and, renamed, by its first bytes; and the type's
# weak magic claims no other file.
#   bash tests/install/mime.sh BUILD_DIR
source "$(dirname "$0")/installed.bash"
require update-mime-database xdg-mime mimetype

update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database on $prefix failed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
samples=$prefix/share/ktp_icons/samples
# The query as a fresh desktop session would make it: no desktop of its own, the prefix searched first.
query() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
        XDG_DATA_DIRS="$prefix/share:/usr/share" xdg-mime query filetype "$1" 2>&1
}

cp "$samples/HART.KTP" "$work/hart.ktp"
cp "$samples/HART.KTP" "$work/HART.KTP"
cp "$samples/HART.KTP" "$work/hart"
# A 16 x 16 picture buffer: the same layout, but not the 32 x 32 image file.
printf '\x0f\x00\x0f\x00' >"$work/small"
head -c 512 /dev/zero >>"$work/small"
cp "$samples/HART.ICO" "$work/hart-icon"
printf 'just text\n' >"$work/notes"
printf '\x1f\x00\x1e\x00' >"$work/near"
head -c 514 /dev/zero >>"$work/near"
: >"$work/empty"
# file, the type it must be given (or, with !, must not be given)
cases=(
    "hart.ktp image/x-ktp"
    "HART.KTP image/x-ktp"
    "hart image/x-ktp"
    "small !image/x-ktp"
    "hart-icon image/vnd.microsoft.icon"
    "notes text/plain"
    "near !image/x-ktp"
    "empty !image/x-ktp"
)
for case in "${cases[@]}"; do
    read -r file want <<<"$case"
    got=$(query "$work/$file")
    if [ "${want#!}" != "$want" ]; then
        [ "$got" != "${want#!}" ] || fail "$file is taken for ${want#!}"
    else
        [ "$got" = "$want" ] || fail "$file is '$got', expected $want"
    fi
done
finish "file type"

#!/usr/bin/env bash
# The installed thumbnailer entry, run as a file manager runs it (its Exec line with the size, the
# input and the output put in, the installed programs on the path), writes the picture as a crisp PNG
# of the size asked for, in the programs' colours: for an image file found by its extension and for
# one found only by its first bytes.
#   bash tests/install/thumbnailer.sh BUILD_DIR
source "$(dirname "$0")/installed.bash"

entry=$prefix/share/thumbnailers/ktp.thumbnailer
grep -qx 'MimeType=image/x-ktp;' "$entry" || fail "$entry is not for image/x-ktp"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$exec_line" ] || fail "$entry has no Exec line"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/My Pictures"
cp "$prefix/share/ktp_icons/samples/VIS.KTP" "$work/My Pictures/vis.ktp"
cp "$prefix/share/ktp_icons/samples/VIS.KTP" "$work/My Pictures/vis"
"$prefix/bin/ktpico" show "$work/My Pictures/vis.ktp" >"$work/grid" || fail "ktpico show"

# input, size asked for, size of the picture: the largest whole multiple of 32 that fits
cases=("vis.ktp 128 128" "vis.ktp 256 256" "vis 128 128")
for case in "${cases[@]}"; do
    read -r input size want <<<"$case"
    output="$work/thumb $input $size.png"
    argv=()
    for word in $exec_line; do
        case $word in
        %s) argv+=("$size") ;;
        %i) argv+=("$work/My Pictures/$input") ;;
        %o) argv+=("$output") ;;
        *) argv+=("$word") ;;
        esac
    done
    report=$(PATH="$prefix/bin:/usr/bin:/bin" "${argv[@]}" 2>&1) || fail "$exec_line on $input at $size: $report"
    [ -f "$output" ] || { fail "no thumbnail of $input at $size"; continue; }
    check_picture "$output" "$work/grid" "$want" || fail "the thumbnail of $input at $size"
done
finish "thumbnailer"

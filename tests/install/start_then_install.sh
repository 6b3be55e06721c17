#!/usr/bin/env bash
# The README's order works: after the start command's build the install completes, and a build that
# lacks part of what the install copies is refused before anything is copied, with the command that
# builds the rest. The start command's build goes into a folder of its own in the build folder, its
# install into a prefix there; the install holds what the whole build's install holds and its removal
# script takes all of it away again. The set-up installs nothing here: apt is a stand-in that refuses.
#   bash tests/install/start_then_install.sh BUILD_DIR SOURCE_DIR CMAKE
source "$(dirname "$0")/installed.bash"
source_dir=$2 cmake=$3
dir=$build/start_test
rm -rf "$dir"
mkdir -p "$dir/stand-ins"
for tool in apt-get sudo; do
    printf '#!/bin/sh\necho "the set-up would run %s $*; this test installs nothing" >&2\nexit 1\n' "$tool" \
        >"$dir/stand-ins/$tool"
done
chmod +x "$dir/stand-ins"/*
listing() { (cd "$1" && find . -type f | LC_ALL=C sort); }

# refused NAME WHAT: the install of the start command's build into the prefix NAME is refused, copies
# nothing and says that, and names the build command that makes the rest; WHAT is what it lacks.
refused() {
    local report
    report=$("$cmake" --install "$dir/build" --prefix "$dir/$1" 2>&1) && { fail "$2: the install succeeded"; return; }
    [ -e "$dir/$1" ] && fail "$2: the refused install copied $(listing "$dir/$1" | head -5 | tr '\n' ' ')"
    grep -q "nothing was installed" <<<"$report" || fail "$2: the refusal does not say nothing was installed: $report"
    grep -qx "  cmake --build $dir/build" <<<"$report" || fail "$2: the refusal does not say what to build: $report"
}

# The programs and the samples alone, as the start command once built them.
(cd "$source_dir" && "$cmake" --preset release -B "$dir/build" >"$dir/configure.log" 2>&1) ||
    { cat "$dir/configure.log"; echo "FAIL: configure"; exit 1; }
"$cmake" --build "$dir/build" -j 2 --target tegelzet rastrum samples >"$dir/part.log" 2>&1 ||
    { cat "$dir/part.log"; echo "FAIL: the programs' build"; exit 1; }
refused part "the programs and samples alone"

# The start command's build, whole; then without its image loader or a sample, which the build makes again.
PATH="$dir/stand-ins:$PATH" JOBS=2 bash "$source_dir/scripts/start.sh" --build-only "$dir/build" >"$dir/start.log" 2>&1 ||
    { cat "$dir/start.log"; echo "FAIL: bash scripts/start.sh --build-only"; exit 1; }
loader=$(find "$dir/build" -name 'libpixbufloader-ktp.so' | head -1)
[ -n "$loader" ] || fail "the start command's build made no image loader"
rm -f "$loader"
refused part "the build without its image loader"
# Then without one of the samples, copied by a rule of many files, which the rest of the build has.
"$cmake" --build "$dir/build" >"$dir/loader.log" 2>&1 || { cat "$dir/loader.log"; fail "the build of the loader"; }
rm -f "$dir/build/samples/APPEL.KTP"
refused part "the build without one of its samples"
"$cmake" --build "$dir/build" >"$dir/again.log" 2>&1 || { cat "$dir/again.log"; fail "the build the refusal names"; }

report=$("$cmake" --install "$dir/build" --prefix "$dir/prefix" 2>&1) || fail "the install after the start command: $report"
list=share/ktp_icons/installed-files
if [ -f "$dir/prefix/$list" ]; then
    diff "$prefix/$list" "$dir/prefix/$list" >"$dir/list.diff" ||
        fail "the install after the start command differs from the whole build's: $(grep '^[<>]' "$dir/list.diff" | head -5)"
    while IFS= read -r entry; do
        [ -f "$dir/prefix/$entry" ] || fail "the list names $entry, which is not there"
    done <"$dir/prefix/$list"
else
    fail "the install made no list of its files"
fi
report=$(env -i PATH=/usr/bin:/bin sh "$dir/prefix/bin/uninstall-ktp_icons" 2>&1) || fail "the removal script: $report"
left=$(listing "$dir/prefix")
[ -z "$left" ] || fail "the removal left $(echo $left)"
[ "$failures" = 0 ] && rm -rf "$dir"
finish "start then install"

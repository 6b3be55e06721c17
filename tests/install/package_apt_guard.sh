#!/usr/bin/env bash
# The apt test changes the system only when asked: without KTP_SYSTEM_TESTS=1 it is skipped with a
# line that says why and how to run it; asked, it is skipped as a user, and skipped when the package
# is on the machine already (installed, or its configuration left) or another checkout's run holds the
# machine, and in none of these does it call apt. Asked as root on a clean machine, it goes to apt.
# apt, dpkg and id are stand-ins here that only record their calls, so nothing is installed.
#   bash tests/install/package_apt_guard.sh
set -u
script=$(dirname "$0")/package_apt.sh
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/build/package_test"
touch "$work/build/package_test/ktp-icons_1.0_amd64.deb"
for tool in apt-get dpkg dpkg-query; do
    printf '#!/bin/sh\necho "%s $*" >>"$STUB_CALLS"\n' "$tool" >"$work/bin/$tool"
done
# dpkg-query says what STUB_STATUS says, as the real one does for a package it knows; apt fails.
printf '[ -z "$STUB_STATUS" ] && exit 1\nprintf %%s "$STUB_STATUS"\n' >>"$work/bin/dpkg-query"
echo 'exit 1' >>"$work/bin/apt-get"
printf '#!/bin/sh\necho ktp-icons\n' >"$work/bin/dpkg-deb"
printf '#!/bin/sh\necho "$STUB_UID"\n' >"$work/bin/id"
chmod +x "$work/bin"/*

# case: KTP_SYSTEM_TESTS, uid, dpkg's status of the package (- for none), lock held, exit code, words
# of its line, whether apt is called
cases=(
    "unset|0|-|no|77|KTP_SYSTEM_TESTS=1 runs it|no"
    "0|0|-|no|77|KTP_SYSTEM_TESTS=1 runs it|no"
    "1|1000|-|no|77|not root|no"
    "1|0|install ok installed|no|77|installed on this machine already|no"
    "1|0|deinstall ok config-files|no|77|installed on this machine already|no"
    "1|0|-|yes|77|another checkout's package test|no"
    "1|0|-|no|1|FAIL: apt install|yes"
)
for case in "${cases[@]}"; do
    IFS='|' read -r asked uid status held code words apt <<<"$case"
    : >"$work/calls"
    environment=(PATH="$work/bin:/usr/bin:/bin" STUB_CALLS="$work/calls" STUB_UID="$uid"
                 KTP_PACKAGE_TEST_LOCK="$work/lock")
    [ "$status" = - ] || environment+=(STUB_STATUS="$status")
    [ "$asked" = unset ] || environment+=(KTP_SYSTEM_TESTS="$asked")
    if [ "$held" = yes ]; then
        exec 8>"$work/lock"
        flock -n 8 || { fail "the lock is taken already"; continue; }
    fi
    said=$(env -u KTP_SYSTEM_TESTS "${environment[@]}" bash "$script" "$work/build" 2>&1)
    got=$?
    [ "$held" = yes ] && exec 8>&-
    [ "$got" = "$code" ] || fail "$case: exit code $got: $said"
    grep -qF -- "$words" <<<"$said" || fail "$case: said '$said'"
    [ "$code" = 77 ] && { grep -q '^skipped: ' <<<"$said" || fail "$case: the skip does not say so: $said"; }
    if [ "$apt" = yes ]; then
        grep -q '^apt-get .* install ' "$work/calls" || fail "$case: apt was not called: $(cat "$work/calls")"
    else
        grep -q '^apt-get' "$work/calls" && fail "$case: apt was called: $(cat "$work/calls")"
    fi
    grep -q '^apt-get .* purge' "$work/calls" && fail "$case: a package it did not install was purged"
done
[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "package apt guard: skipped unless asked, never purging what it did not install"

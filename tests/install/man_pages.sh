#!/usr/bin/env bash
# The installed manual pages are found by name, format without a single warning from either
# formatter, and each covers every command and option that its program's --help lists, at the
# version the program says.
#   bash tests/install/man_pages.sh BUILD_DIR
source "$(dirname "$0")/installed.bash"
require man mandoc

export LC_ALL=C.UTF-8 MANWIDTH=80
for page in tegelzet rastrum ktpico; do
    file=$prefix/share/man/man1/$page.1
    found=$(man -M "$prefix/share/man" -w "$page" 2>&1) || fail "man does not find $page in $prefix: $found"
    warnings=$(man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $page.1: $warnings"
    lint=$(mandoc -Tlint -W style "$file" 2>&1)
    [ $? = 0 ] && [ -z "$lint" ] || fail "mandoc lint on $page.1: $lint"
done

# Each page as a reader sees it, on lines too wide to break a name, against the commands and options
# its program's --help lists. No display is offered, so a program that took no --help could not hang.
for program in ktpico tegelzet rastrum; do
    page=$(MANWIDTH=1000 man -l "$prefix/share/man/man1/$program.1" 2>/dev/null)
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$prefix/bin/$program" --help </dev/null 2>&1) ||
        { fail "$program --help: $help"; continue; }
    names=$(sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help"
            grep -oE '(^|[ ,[])--?[a-z][a-z0-9-]*' <<<"$help" | sed 's/^[ ,[]//' | sort -u)
    [ -n "$names" ] || fail "no command or option found in $program --help"
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$prefix/bin/$program" --version </dev/null)
    head -1 "$prefix/share/man/man1/$program.1" | grep -qF " ${version##* }\"" ||
        fail "$program.1 is not of version '${version##* }'"
    for name in $names; do
        grep -qF -- "$name" <<<"$page" || fail "$program.1 does not mention $name"
    done
done
finish "manual pages"

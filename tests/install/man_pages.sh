#!/usr/bin/env bash
# The installed manual pages are found by name, format without a single warning from either
# formatter, and ktpico's page covers every command and option that ktpico --help lists.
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

# The page as a reader sees it, on lines too wide to break a name, against the names ktpico lists.
page=$(MANWIDTH=1000 man -l "$prefix/share/man/man1/ktpico.1" 2>/dev/null)
help=$("$prefix/bin/ktpico" --help) || fail "ktpico --help failed"
names=$(sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help"
        grep -oE '(^|[ ,[])--?[a-z][a-z0-9-]*' <<<"$help" | sed 's/^[ ,[]//' | sort -u)
[ -n "$names" ] || fail "no command or option found in ktpico --help"
for name in $names; do
    grep -qF -- "$name" <<<"$page" || fail "ktpico.1 does not mention $name"
done
finish "manual pages"

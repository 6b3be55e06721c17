#!/usr/bin/env bash
# Installs the build twice, as a user would into a prefix of their own and as a package build would,
# staged under DESTDIR for the prefix /usr; the install.* checks look at what arrived.
#   bash tests/install/prefix.sh BUILD_DIR CMAKE
set -euo pipefail
build=$1 cmake=$2
rm -rf "$build/install_test"
"$cmake" --install "$build" --prefix "$build/install_test/prefix" >/dev/null
DESTDIR="$build/install_test/staged" "$cmake" --install "$build" --prefix /usr >/dev/null
echo "installed into $build/install_test"

#!/usr/bin/env bash
# Prints a folder whose `node` is Debian 12's own Node 18, so that the browser tests can be run once
# under the Node a fresh Debian install has even where this machine's Node comes from elsewhere.
# Where the installed Node already is Debian's, that is the one printed. Otherwise Debian's nodejs and
# libnode108 are fetched with apt-get download (bookworm's version) and unpacked under build/debian-node;
# the few modules Debian's Node loads from /usr/share/nodejs come from setup.sh's packages.
set -euo pipefail
cd "$(dirname "$0")/.."
if dpkg-query -W -f='${Version}' nodejs 2>/dev/null | grep -q '^18\..*deb12'; then
  dirname "$(command -v node)"
  exit 0
fi
version=$(apt-cache madison nodejs | awk '$3 ~ /^18\..*deb12/ { print $3; exit }')
if [ -z "$version" ]; then
  echo "debian-node.sh: the package archive offers no Debian 12 nodejs" >&2
  exit 1
fi
folder=build/debian-node
if [ ! -x "$folder/bin/node" ] || [ "$(cat "$folder/version" 2>/dev/null)" != "$version" ]; then
  rm -rf "$folder"
  mkdir -p "$folder/debs"
  (cd "$folder/debs" && apt-get download -qq "nodejs=$version" "libnode108=$version")
  for deb in "$folder"/debs/*.deb; do dpkg -x "$deb" "$folder/root"; done
  mkdir -p "$folder/bin"
  libdir=$(dirname "$(find "$PWD/$folder/root" -name 'libnode.so.*' | head -n 1)")
  # Debian's node finds its libnode through the system's library path; here it is beside it.
  cat >"$folder/bin/node" <<EOF
#!/bin/sh
LD_LIBRARY_PATH="$libdir\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}" \\
  exec "$PWD/$folder/root/usr/bin/node" "\$@"
EOF
  chmod +x "$folder/bin/node"
  echo "$version" >"$folder/version"
fi
"$folder/bin/node" --version >/dev/null
echo "$PWD/$folder/bin"

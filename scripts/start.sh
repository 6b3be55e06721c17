#!/usr/bin/env bash
# Sets up, builds and starts TEGELZET in a window, in the directory of the bundled sample pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
cd build/release/samples
if [ -x ../tegelzet/tegelzet ]; then
  exec ../tegelzet/tegelzet
fi
# Until the programs are built: the samples converted both ways by the batch converter.
../tools/ktpico to-ico *.KTP
echo "The bundled samples are converted; image and icon files are in $(pwd)"

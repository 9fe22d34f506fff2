#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./check.sh            build into ./build and run ctest
# Needs root (or sudo) only when a Debian package or a locale is missing.
set -euo pipefail
cd "$(dirname "$0")"

. tools/prepare-machine.sh
prepare_machine

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build && ctest --output-on-failure -j"$(nproc)"

#!/usr/bin/env bash
# Runs the program from this checkout: installs what is missing (as check.sh does),
# builds into ./build what is missing or older than its sources, and starts
# build/bin/tessaran with the arguments given.
#   ./run.sh [tessaran's arguments]
set -euo pipefail
cd "$(dirname "$0")"

. tools/prepare-machine.sh
prepare_machine

[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build build -j"$(nproc)" >&2
exec build/bin/tessaran "$@"

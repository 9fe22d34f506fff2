#!/usr/bin/env bash
# Installs the skins that come with the program for the current user: copies the skin
# libraries built into <build>/skins into the user's skins folder
# ($XDG_DATA_HOME/Vorkanth/Skins, default ~/.local/share/Vorkanth/Skins) and registers
# each under its name in the user's registry. Run it again after a rebuild to update them.
#   tools/install-skins.sh [build folder]      (default: the build folder of this checkout)
set -euo pipefail
build="${1:-$(dirname "$0")/../build}"
shopt -s nullglob
skins=("$build"/skins/*.rcc)
if [ ${#skins[@]} -eq 0 ]; then
  echo "install-skins: no skins in $build/skins; build first (cmake --build $build)" >&2
  exit 1
fi
exec "$build/bin/tessaran-skins" install "${skins[@]}"

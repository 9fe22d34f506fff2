#!/usr/bin/env bash
# Takes the README's screenshots of the main window, in Russian and in English, under
# a virtual X server (Xvfb) with a private session bus and private settings, and once more
# in English with the Blue skin.
#   tools/screenshots/take.sh [build folder]     writes docs/screenshots/main-window-*.png
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
out=$PWD/docs/screenshots
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/program" "$work/runtime" "$out"
chmod 700 "$work/runtime"
cp -r "$build/bin/tessaran" "$build/bin/create.sql" "$build/bin/langs" "$work/program/"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 DISPLAY=:97
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
Xvfb "$DISPLAY" -screen 0 800x560x24 -nolisten tcp &
sleep 1

shoot() { # language
  # The program ends cleanly when its session bus goes away with the shell.
  dbus-run-session -- sh -c "'$work/program/tessaran' & sleep 6; '$build/tools/grab_screen' '$out/main-window-$1.png'"
  while pgrep -f "$work/program/tessaran" >/dev/null; do sleep 0.2; done
}

# Ten days of rouble rates per US dollar, written through the automation interface.
dbus-run-session -- sh -c "'$work/program/tessaran' -Automation & sleep 4; gdbus call -e -d Tessaran.TesaranAutomation \
  -o /TesaranAutomation -m Tessaran.ITesaranAutomation.RefenceExecSql \
  \"INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source, DateEdit) \
    SELECT CONCAT('{', UPPER(UUID()), '}'), 643, 840, 73.1 + seq / 7, 1, '2021-03-01' + INTERVAL seq DAY, 'internet', \
    '2021-03-11 09:30' FROM seq_0_to_9\" >/dev/null"
while pgrep -f "$work/program/tessaran" >/dev/null; do sleep 0.2; done

shoot Russian
# The first start stored the default settings; the next one opens in English.
sed -i 's/"Russian"/"English"/' "$XDG_CONFIG_HOME/Tessaran/registry.json"
shoot English
# The shipped skins installed, the stored skin Blue: the window opens in it.
tools/install-skins.sh "$build" >/dev/null
sed -z -i 's/"data": "[^"]*",\(\n *"name": "Skin"\)/"data": "Blue",\1/' "$XDG_CONFIG_HOME/Tessaran/registry.json"
shoot English-Blue
ls -l "$out"

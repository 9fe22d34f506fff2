#!/usr/bin/env bash
# Takes the README's screenshots of the main window, in Russian and in English, under
# a virtual X server (Xvfb) with a private session bus and private settings, once more
# in English with the Blue skin, and with the history chart of two years of euro rates.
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

# Ten days of rouble rates per US dollar and two years per euro, written through the
# automation interface.
dbus-run-session -- sh -c "'$work/program/tessaran' -Automation & sleep 4; gdbus call -e -d Tessaran.TesaranAutomation \
  -o /TesaranAutomation -m Tessaran.ITesaranAutomation.RefenceExecSql \
  \"INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source, DateEdit) \
    SELECT CONCAT('{', UPPER(UUID()), '}'), 643, 840, 73.1 + seq / 7, 1, '2021-03-01' + INTERVAL seq DAY, 'internet', \
    '2021-03-11 09:30' FROM seq_0_to_9\" >/dev/null; gdbus call -e -d Tessaran.TesaranAutomation \
  -o /TesaranAutomation -m Tessaran.ITesaranAutomation.RefenceExecSql \
  \"INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source, DateEdit) \
    SELECT CONCAT('{', UPPER(UUID()), '}'), 643, 978, ROUND(80 + seq / 100 + 4 * SIN(seq / 45) + 1.5 * SIN(seq / 7.3), 4), \
    1, '2019-03-01' + INTERVAL seq DAY, 'internet', '2021-03-11 09:30' FROM seq_0_to_729\" >/dev/null"
while pgrep -f "$work/program/tessaran" >/dev/null; do sleep 0.2; done

shoot Russian
# The first start stored the default settings; the next one opens in English.
sed -i 's/"Russian"/"English"/' "$XDG_CONFIG_HOME/Tessaran/registry.json"
shoot English
# The shipped skins installed, the stored skin Blue: the window opens in it.
tools/install-skins.sh "$build" >/dev/null
sed -z -i 's/"data": "[^"]*",\(\n *"name": "Skin"\)/"data": "Blue",\1/' "$XDG_CONFIG_HOME/Tessaran/registry.json"
shoot English-Blue
# The history chart below the grid, on the euro's rates.
python3 - "$XDG_CONFIG_HOME/Tessaran/registry.json" <<'EOF'
import json, sys
path = sys.argv[1]
registry = json.load(open(path))
for key in registry["keys"]:
    if key["path"].lower().endswith("qzdtessaran\\3.0"):
        key["values"] = [v for v in key["values"] if v["name"] not in ("Currency", "ChartShown", "ChartShare")]
        key["values"] += [{"name": "Currency", "type": "REG_DWORD", "data": 978},
                          {"name": "ChartShown", "type": "REG_DWORD", "data": 1},
                          {"name": "ChartShare", "type": "REG_DWORD", "data": 600}]
json.dump(registry, open(path, "w"), indent=2)
EOF
shoot English-chart
ls -l "$out"

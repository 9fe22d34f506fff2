#!/usr/bin/env bash
# Times the main window. On a private X server (Xvfb, with the openbox window manager):
# the program's start to its window mapped, on a fresh store and with 1,000 and with
# 1,000,000 exchange rates, beside a bare Qt window of the same parts, all alternating
# run by run, and each one's resident memory after it has idled. Then, on the offscreen platform,
# switching to a pair of 7,300 days beside one of 10 days. Prints min, median and max.
# Usage: bench/run-window-bench.sh [build folder] [runs]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
bench="$build/bench"
for tool in bench_window bench_window_start bench_bare_window; do
  [ -x "$bench/$tool" ] || { echo "Build first: $bench/$tool is missing" >&2; exit 1; }
done
for tool in Xvfb openbox dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: xvfb, openbox, dbus)" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/share" "$work/run"
chmod 700 "$work/run"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" XDG_RUNTIME_DIR="$work/run"
export LANG=ru_RU.UTF-8 LC_NUMERIC=C
unset QT_QPA_PLATFORM

for rates in 0 1000 1000000; do
  dir="$work/$rates"
  mkdir -p "$dir"
  cp -r "$build/bin/tessaran" "$build/bin/create.sql" "$build/bin/langs" "$build/bin/ToISOFromCBR.ini" "$dir/"
  QT_QPA_PLATFORM=offscreen "$bench/bench_window" fill "$dir" "$rates" 2>/dev/null
done

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
dbus-run-session -- "$bench/bench_window_start" "$runs" "bare Qt window" "$bench/bench_bare_window" \
  "fresh store" "$work/0/tessaran" "1,000 rates" "$work/1000/tessaran" "1,000,000 rates" "$work/1000000/tessaran"

QT_QPA_PLATFORM=offscreen "$bench/bench_window" switch "$work/1000000" 2>/dev/null |
  awk -F'\t' '{ printf "%-34s %10.2f %10.2f %10.2f ms\n", $1, $2, $3, $4 }'

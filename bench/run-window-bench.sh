#!/usr/bin/env bash
# Times the main window: start to the window shown with 1,000 and with 1,000,000
# exchange rates, and switching to a pair of 7,300 days beside one of 10 days. Prints
# min, median and max in milliseconds. Usage: bench/run-window-bench.sh [build folder]
set -euo pipefail
build=$(realpath "${1:-build}")
bench="$build/bench/bench_window"
[ -x "$bench" ] || { echo "Build first: $bench is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" LANG=ru_RU.UTF-8 LC_NUMERIC=C

for rates in 1000 1000000; do
  dir="$work/$rates"
  mkdir -p "$dir"
  cp -r "$build/bin/create.sql" "$build/bin/langs" "$dir/"
  "$bench" fill "$dir" "$rates" 2>/dev/null
done
# The two stores alternate start by start, so that both see the same load of the machine.
for run in 1 2 3 4 5 6 7; do
  for rates in 1000 1000000; do "$bench" start "$work/$rates" 2>/dev/null >>"$work/starts-$rates"; done
done
printf "%-28s %10s %10s %10s\n" "figure" "min" "median" "max"
for rates in 1000 1000000; do
  sort -n "$work/starts-$rates" |
    awk -v name="start, $rates rates" '{ v[NR] = $1 } END { printf "%-28s %10.1f %10.1f %10.1f ms\n", name, v[1], v[int((NR + 1) / 2)], v[NR] }'
done
"$bench" switch "$work/1000000" 2>/dev/null |
  awk -F'\t' '{ printf "%-28s %10.2f %10.2f %10.2f ms\n", $1, $2, $3, $4 }'

#!/usr/bin/env bash
# Times the store with 1,000 and with 1,000,000 exchange rates and prints each figure
# with its ratio. Usage: bench/run-store-bench.sh [build folder]   (default: build)
set -euo pipefail
build=$(realpath "${1:-build}")
bench="$build/bench/bench_store"
[ -x "$bench" ] || { echo "Build first: $bench is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N); awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }

for rates in 1000 1000000; do
  dir="$work/$rates"
  mkdir -p "$dir"
  cp "$build/bin/create.sql" "$dir/"
  echo -e "first start (creates the database)\t$(seconds "$bench" open "$dir")\ts" > "$work/$rates.txt"
  "$bench" fill "$dir" "$rates" >&2
  echo -e "later start (opens it)\t$(seconds "$bench" open "$dir")\ts" >> "$work/$rates.txt"
  "$bench" measure "$dir" >> "$work/$rates.txt"
done

printf "%-45s %14s %14s %8s\n" "figure" "1,000 rates" "1,000,000" "ratio"
paste "$work/1000.txt" "$work/1000000.txt" | awk -F'\t' '{
  ratio = ($2 > 0) ? $5 / $2 : 0
  printf "%-45s %10.3f %-3s %10.3f %-3s %7.2fx\n", $1, $2, $3, $5, $6, ratio }'

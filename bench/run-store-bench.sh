#!/usr/bin/env bash
# Times the store with 1,000 and with 1,000,000 exchange rates. The two stores are
# measured in turn, several runs each, so that both meet the same load of the machine:
# every figure is the median of the runs, with its ratio, and the lookups' ratio is also
# given run by run (min/median/max).
# Usage: bench/run-store-bench.sh [build folder] [runs]   (defaults: build, 5)
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
bench="$build/bench/bench_store"
[ -x "$bench" ] || { echo "Build first: $bench is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N); awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }

for rates in 1000 1000000; do
  dir="$work/$rates"
  mkdir -p "$dir"
  cp "$build/bin/create.sql" "$dir/"
  echo -e "first start (creates the database)\t$(seconds "$bench" open "$dir")\ts" > "$work/start.$rates"
  "$bench" fill "$dir" "$rates" >&2
  echo -e "later start (opens it)\t$(seconds "$bench" open "$dir")\ts" >> "$work/start.$rates"
done
for run in $(seq "$runs"); do
  for rates in 1000 1000000; do
    { cat "$work/start.$rates"; "$bench" measure "$work/$rates"; } > "$work/run.$run.$rates"
  done
done

printf "%-45s %18s %18s %8s\n" "figure (median of $runs runs)" "1,000 rates" "1,000,000" "ratio"
awk -F'\t' -v runs="$runs" '
  function median(list,    n, values, i, j, t) {
    n = split(list, values, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (values[j] + 0 < values[i] + 0) { t = values[i]; values[i] = values[j]; values[j] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  FNR == 1 { file++; size = (file - 1) % 2 == 0 ? "small" : "large"; run = int((file - 1) / 2) }
  {
    if (!($1 in unit)) { order[++figures] = $1; unit[$1] = $3 }
    values[$1, size] = values[$1, size] " " $2
    if ($1 == "GetExchangeRateByDate (median)") lookup[run, size] = $2
  }
  END {
    for (f = 1; f <= figures; f++) {
      name = order[f]; small = median(values[name, "small"]); large = median(values[name, "large"])
      printf "%-45s %10.3f %-7s %10.3f %-7s %7.2fx\n", name, small, unit[name], large, unit[name], (small > 0 ? large / small : 0)
    }
    for (r = 0; r < runs; r++) ratios = ratios " " lookup[r, "large"] / lookup[r, "small"]
    n = split(ratios, list, " "); lo = list[1]; hi = list[1]
    for (i = 2; i <= n; i++) { if (list[i] < lo) lo = list[i]; if (list[i] > hi) hi = list[i] }
    printf "GetExchangeRateByDate, 1,000,000 against 1,000, run by run: min %.2f median %.2f max %.2f x (goal: at most 1.2x)\n", lo, median(ratios), hi
  }' "$work"/run.*

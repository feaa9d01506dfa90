#!/usr/bin/env bash
# Times "vistrel-cli comprobar" (the whole process) on a large synthetic FAN file against "wc -l"
# on the same file, best of several alternating runs, and prints the ratio (target: at most 10).
#
#   fantool/bench/bench_comprobar.sh [BUILD_DIR] [LINES] [RUNS]
#
# BUILD_DIR defaults to build (a Release or RelWithDebInfo build with fan-genera and vistrel-cli
# built), LINES to 1000000, RUNS to 7.
set -euo pipefail

build=${1:-build}
lineas=${2:-1000000}
vueltas=${3:-7}
genera=$build/fantool/bench/fan-genera
cli=$build/fantool/cli/vistrel-cli
for p in "$genera" "$cli"; do
  [[ -x $p ]] || { echo "falta $p (ninja -C $build fan-genera vistrel-cli)" >&2; exit 2; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fan=$tmp/grande.fan
"$genera" -n "$lineas" -o "$fan"
cat "$fan" >/dev/null  # both commands then read from the page cache

# Nanoseconds taken by one run of the command given.
mide() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  echo $((t1 - t0))
}

mejor_wc=0
mejor_cli=0
for ((i = 0; i < vueltas; i++)); do
  t=$(mide wc -l "$fan")
  ((mejor_wc == 0 || t < mejor_wc)) && mejor_wc=$t
  t=$(mide "$cli" comprobar "$fan")
  ((mejor_cli == 0 || t < mejor_cli)) && mejor_cli=$t
done

bytes=$(stat -c %s "$fan")
awk -v l="$lineas" -v b="$bytes" -v w="$mejor_wc" -v c="$mejor_cli" 'BEGIN {
  printf "fichero: %d lineas, %.1f MB\n", l, b / 1e6
  printf "wc -l:                 %8.1f ms\n", w / 1e6
  printf "vistrel-cli comprobar: %8.1f ms\n", c / 1e6
  printf "cociente:              %8.1f (objetivo <= 10)\n", c / w
}'

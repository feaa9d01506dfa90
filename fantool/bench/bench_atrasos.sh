#!/usr/bin/env bash
# Times "vistrel-cli atrasos" (the whole process: read, split, both result files written) on a
# large synthetic FAN file whose workers fall in both half-years, against "cat FILE > OUT" on the
# same file, best of several alternating runs, and prints the ratio (target: at most 8).
#
#   fantool/bench/bench_atrasos.sh [BUILD_DIR] [LINES] [RUNS]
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
fan=$tmp/ATRASOS1.FAN  # results: 98RASOS1.FAN and 99RASOS1.FAN beside it
"$genera" -n "$lineas" -a 2011 -t L03 -o "$fan"
cat "$fan" >/dev/null  # both commands then read from the page cache

# Nanoseconds taken by one run of the command given (its output to "$salida").
mide() {
  local salida=$1 t0 t1
  shift
  t0=$(date +%s%N)
  "$@" >"$salida"
  t1=$(date +%s%N)
  echo $((t1 - t0))
}

mejor_cat=0
mejor_cli=0
for ((i = 0; i < vueltas; i++)); do
  t=$(mide "$tmp/copia.fan" cat "$fan")
  ((mejor_cat == 0 || t < mejor_cat)) && mejor_cat=$t
  t=$(mide /dev/null "$cli" atrasos "$fan")
  ((mejor_cli == 0 || t < mejor_cli)) && mejor_cli=$t
done
[[ -s $tmp/98RASOS1.FAN && -s $tmp/99RASOS1.FAN ]] || { echo "vistrel-cli atrasos no ha dividido" >&2; exit 1; }

bytes=$(stat -c %s "$fan")
awk -v l="$lineas" -v b="$bytes" -v w="$mejor_cat" -v c="$mejor_cli" \
  -v b1="$(stat -c %s "$tmp/98RASOS1.FAN")" -v b2="$(stat -c %s "$tmp/99RASOS1.FAN")" 'BEGIN {
  printf "fichero: %d lineas, %.1f MB; resultados %.1f MB y %.1f MB\n", l, b / 1e6, b1 / 1e6, b2 / 1e6
  printf "cat > copia:         %8.1f ms\n", w / 1e6
  printf "vistrel-cli atrasos: %8.1f ms\n", c / 1e6
  printf "cociente:            %8.1f (objetivo <= 8)\n", c / w
}'

#!/usr/bin/env bash
# Cleaning speed: the whole `tabulor-cli LISTADO --solo-limpiar` process (read, clean, find the
# columns, write the cleaned file) against `cat LISTADO > OUT` on the same file.
#
#   converter/bench/bench_limpieza.sh [build-folder] [megas]
#
# Builds what it needs, generates a synthetic listing in a temporary folder and prints the best
# of three runs of each command and their ratio (the target is at most 5).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
megas=${2:-100}
ninja -C "$build" tabulor-cli generador_listados >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/converter/bench/generador_listados" "$dir/LISTADO.LST" "$megas"
ls -l "$dir/LISTADO.LST" | awk '{printf "listing: %.1f MB\n", $5 / 1048576}'

mejor() {  # best wall time in seconds of three runs of "$@"
  local mejor=""
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s%N)
    "$@"
    t1=$(date +%s%N)
    local t=$(((t1 - t0) / 1000))
    if [[ -z $mejor || $t -lt $mejor ]]; then mejor=$t; fi
  done
  echo "$mejor"
}

copia() { cat "$dir/LISTADO.LST" >"$dir/copia"; }
limpia() { "$build/converter/cli/tabulor-cli" "$dir/LISTADO.LST" --solo-limpiar >/dev/null; }

cat "$dir/LISTADO.LST" >/dev/null  # into the page cache
t_cat=$(mejor copia)
t_cli=$(mejor limpia)
awk -v a="$t_cat" -v b="$t_cli" 'BEGIN {
  printf "cat FILE > OUT:                      %.3f s\n", a / 1e6
  printf "tabulor-cli FILE --solo-limpiar:     %.3f s\n", b / 1e6
  printf "ratio:                               %.2f (target <= 5)\n", b / a
}'
wc -l <"$dir/LISTADO.LST.txt" | awk '{print "cleaned lines:", $1}'

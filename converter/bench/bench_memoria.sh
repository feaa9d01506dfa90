#!/usr/bin/env bash
# tabulor-cli in flat memory: CPU time against cat on the same file, peak memory on listings of
# growing size, and the output compared byte for byte with another build's (the one before a
# change, say).
#
#   converter/bench/bench_memoria.sh [build-folder] [reference-tabulor-cli] [megas...]
#
# CPU: time on the CPU, all threads, of `tabulor-cli L > out.csv` and `tabulor-cli L
# --solo-limpiar` against `cat L > x`, median of 11 alternating runs on a 100 MB listing; the
# ratios are what to quote. With a reference binary, its CPU time is taken in the same runs.
# Memory: peak resident size (/usr/bin/time) of both commands, of the CSV with hand-set columns
# (--columnas) and of a statement over the whole cleaned file (--sql "SELECT COUNT(*)"), for each
# size in "megas" (default 100 400 1024 1600: 1x, 4x, about 10x and 16x). Comparison: CSV, stderr
# and the cleaned file of the reference binary, and the statement's result, on the second size,
# when one is given, with detected and with hand-set columns. Targets: at most 6x cat for the CSV,
# 4x for --solo-limpiar, 64 MB peak whatever the size. Needs several GB in $TMPDIR.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
referencia=${2:-}
shift $(($# > 2 ? 2 : $#))
tamanos=("$@")
[[ ${#tamanos[@]} -gt 0 ]] || tamanos=(100 400 1024 1600)
ninja -C "$build" tabulor-cli generador_listados >/dev/null
cli=$(realpath "$build")/converter/cli/tabulor-cli
gen=$(realpath "$build")/converter/bench/generador_listados
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# CPU seconds of every thread: perf's task clock where perf may count (to the microsecond),
# otherwise user + system time from /usr/bin/time (to the hundredth, coarse against cat).
if perf stat -x, -e task-clock -o /dev/null true 2>/dev/null; then
  cpu() {  # output to $dir/salida
    perf stat -x, -e task-clock -o "$dir/t" "$@" >"$dir/salida" 2>/dev/null
    awk -F, '/task-clock/ {printf "%.4f\n", $1 / 1000}' "$dir/t"
  }
else
  cpu() {
    /usr/bin/time -f "%U %S" -o "$dir/t" "$@" >"$dir/salida" 2>/dev/null
    awk '{printf "%.3f\n", $1 + $2}' "$dir/t"
  }
fi
mediana() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
pico() {  # peak resident size in MB of "$@"
  /usr/bin/time -f "%M" -o "$dir/m" "$@" >/dev/null 2>&1
  awk '{printf "%.1f\n", $1 / 1024}' "$dir/m"
}

"$gen" "$dir/L.LST" 100
sync  # no writeback of the listing alongside the timed runs
cat "$dir/L.LST" >/dev/null
: >"$dir/cat" && : >"$dir/csv" && : >"$dir/limpia" && : >"$dir/csv.ref" && : >"$dir/limpia.ref"
# The previous cleaned file goes before each run, outside its time, as cat's output is emptied by
# the shell before cat runs: neither pays for freeing the pages of what it replaces.
limpio() { rm -f "$dir/L.LST.txt"; "$@"; }
for _ in $(seq 11); do
  cpu cat "$dir/L.LST" >>"$dir/cat"
  limpio cpu "$cli" "$dir/L.LST" >>"$dir/csv"
  limpio cpu "$cli" "$dir/L.LST" --solo-limpiar >>"$dir/limpia"
  # The reference in the same alternating runs, so that both ratios come from one run.
  if [[ -n $referencia ]]; then
    limpio cpu "$referencia" "$dir/L.LST" >>"$dir/csv.ref"
    limpio cpu "$referencia" "$dir/L.LST" --solo-limpiar >>"$dir/limpia.ref"
  fi
done
c=$(mediana <"$dir/cat") && v=$(mediana <"$dir/csv") && l=$(mediana <"$dir/limpia")
awk -v c="$c" -v v="$v" -v l="$l" 'BEGIN {
  printf "100 MB listing, CPU seconds (median of 11):\n"
  printf "  cat L > x                    %.3f\n", c
  printf "  tabulor-cli L > out.csv      %.3f  (%.1f x cat; target <= 6)\n", v, v / c
  printf "  tabulor-cli L --solo-limpiar %.3f  (%.1f x cat; target <= 4)\n", l, l / c
}'
if [[ -n $referencia ]]; then
  rv=$(mediana <"$dir/csv.ref") && rl=$(mediana <"$dir/limpia.ref")
  awk -v c="$c" -v v="$rv" -v l="$rl" 'BEGIN {
    printf "  reference L > out.csv        %.3f  (%.1f x cat)\n", v, v / c
    printf "  reference L --solo-limpiar   %.3f  (%.1f x cat)\n", l, l / c
  }'
fi
rm -f "$dir/L.LST" "$dir/L.LST.txt"

# Hand-set columns: some cut through the generated columns, and the text past the last one goes
# into one more column.
columnas=(--columnas 6,30,44,58,66,80,100,120)
# A statement the engine answers by reading the whole cleaned file through the text driver.
sql=(--sql "SELECT COUNT(*) FROM L#LST#txt")
echo "peak memory (MB):"
printf "  %-8s %-12s %-14s %-12s %-12s\n" listing "> out.csv" --solo-limpiar "--columnas" "--sql COUNT"
for i in "${!tamanos[@]}"; do
  megas=${tamanos[$i]}
  "$gen" "$dir/L.LST" "$megas"
  printf "  %-8s %-12s %-14s %-12s %-12s\n" "${megas} MB" "$(pico "$cli" "$dir/L.LST")" \
    "$(pico "$cli" "$dir/L.LST" --solo-limpiar)" "$(pico "$cli" "$dir/L.LST" "${columnas[@]}")" \
    "$(pico "$cli" "${sql[@]}" "$dir/L.LST")"
  if [[ -n $referencia && $i -eq 1 ]]; then
    "$cli" "${sql[@]}" "$dir/L.LST" >"$dir/nuevo.sql" 2>/dev/null
    "$referencia" "${sql[@]}" "$dir/L.LST" >"$dir/ref.sql" 2>/dev/null
    if cmp -s "$dir/nuevo.sql" "$dir/ref.sql"; then
      echo "  ${megas} MB --sql: the same result as the reference's"
    else
      echo "  ${megas} MB --sql: DIFFERENT from the reference's result" && exit 1
    fi
    for opciones in "" "${columnas[*]}"; do
      # shellcheck disable=SC2086 # the options are words
      "$cli" "$dir/L.LST" $opciones >"$dir/nuevo.csv" 2>"$dir/nuevo.err"
      cp "$dir/L.LST.txt" "$dir/nuevo.txt"
      # shellcheck disable=SC2086
      "$referencia" "$dir/L.LST" $opciones >"$dir/ref.csv" 2>"$dir/ref.err"
      if cmp -s "$dir/nuevo.csv" "$dir/ref.csv" && cmp -s "$dir/nuevo.err" "$dir/ref.err" &&
        cmp -s "$dir/nuevo.txt" "$dir/L.LST.txt"; then
        echo "  ${megas} MB ${opciones:-detected columns}: CSV, stderr and cleaned file the same as the reference's"
      else
        echo "  ${megas} MB ${opciones:-detected columns}: DIFFERENT from the reference's output" && exit 1
      fi
      rm -f "$dir"/*.csv "$dir"/nuevo.txt
    done
  fi
  rm -f "$dir/L.LST" "$dir/L.LST.txt"
done

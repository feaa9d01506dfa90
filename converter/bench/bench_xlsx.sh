#!/usr/bin/env bash
# Memory and time of the exports: peak resident memory (/usr/bin/time -v) of `tabulor-cli LISTADO`
# with --solo-limpiar (the load alone: the listing is held in memory), with --xlsx, with --xls and
# with the CSV on stdout, for two sizes of listing. What the export itself needs is the peak less
# the load's; it must not grow with the rows (libxlsxwriter's constant-memory mode streams each
# row to a temporary file).
#
#   converter/bench/bench_xlsx.sh [build-folder] [megas...]
#
# The default sizes, 50 and 230 MB, give about 355,000 and 1.6 million rows.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(50 230)
ninja -C "$build" tabulor-cli generador_listados >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cli="$build/converter/cli/tabulor-cli"

pico() {  # peak RSS in MB and wall seconds of "$@", stdout to /dev/null
  /usr/bin/time -v "$@" >/dev/null 2>"$dir/time.log"
  awk -F': ' '/Maximum resident set size/ {rss = $2 / 1024}
              /Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = t[n] + 60 * t[n-1]}
              END {printf "%8.1f MB %8.2f s", rss, s}' "$dir/time.log"
}

for megas in "${sizes[@]}"; do
  "$build/converter/bench/generador_listados" "$dir/L.LST" "$megas" >/dev/null
  filas=$("$cli" "$dir/L.LST" | wc -l)
  echo "listing: ${megas} MB, $((filas - 1)) rows"
  printf "  load only (--solo-limpiar) %s\n" "$(pico "$cli" "$dir/L.LST" --solo-limpiar)"
  printf "  --xlsx                     %s\n" "$(pico "$cli" "$dir/L.LST" --xlsx "$dir/o.xlsx")"
  ls -l "$dir/o.xlsx" | awk '{printf "      workbook %.1f MB\n", $5 / 1048576}'
  printf "  --xls (SYLK)               %s\n" "$(pico "$cli" "$dir/L.LST" --xls "$dir/o.xls")"
  printf "  CSV on stdout              %s\n" "$(pico "$cli" "$dir/L.LST")"
  printf "  --sql ... --xlsx (engine)  %s\n" \
    "$(pico "$cli" "$dir/L.LST" --sql "SELECT * FROM L#LST#txt" --xlsx "$dir/o.xlsx")"
  rm -f "$dir"/o.*
done

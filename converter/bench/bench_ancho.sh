#!/usr/bin/env bash
# A wide listing: one title line and a few data lines of N two-character columns (50,000 by
# default), through `tabulor-cli LISTADO > out.csv`: the Schema.ini section is written and read
# back once per load, so the time must grow in step with N.
#
#   converter/bench/bench_ancho.sh [build-folder] [columns]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
columnas=${2:-50000}
ninja -C "$build" tabulor-cli >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 - "$dir/ANCHO.LST" "$columnas" <<'PY'
import sys
ruta, n = sys.argv[1], int(sys.argv[2])
titulo = "".join("C%-3d" % (k % 1000) for k in range(n))
datos = "".join("%-2d  " % (k % 100) for k in range(n))
with open(ruta, "w", newline="") as f:
    f.write("CABECERA\r\n" + "-" * 40 + "\r\n" + titulo + "\r\n" + "-" * 40 + "\r\n")
    for _ in range(3):
        f.write(datos + "\r\n")
PY
t0=$(date +%s%N)
"$build/converter/cli/tabulor-cli" "$dir/ANCHO.LST" >"$dir/ancho.csv"
t1=$(date +%s%N)
echo "columns: $(head -1 "$dir/ancho.csv" | tr ',' '\n' | wc -l)"
echo "rows: $(($(wc -l <"$dir/ancho.csv") - 1))"
echo "tabulor-cli: $(((t1 - t0) / 1000000)) ms"

#!/usr/bin/env bash
# Query and output speed: the whole `tabulor-cli LISTADO > out.csv` process (clean, write the
# cleaned file and its Schema.ini section, read every row, print CSV) against `cat LISTADO > OUT`
# on the same file, and against pandas' read_fwf reading the cleaned file with the same column
# widths and writing the same CSV.
#
#   converter/bench/bench_consulta.sh [build-folder] [megas]
#
# Needs Debian's python3-pandas for the last comparison (skipped without it). Targets: at most 10
# times cat, at least 3 times faster than pandas.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
megas=${2:-100}
ninja -C "$build" tabulor-cli generador_listados >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/converter/bench/generador_listados" "$dir/LISTADO.LST" "$megas"
ls -l "$dir/LISTADO.LST" | awk '{printf "listing: %.1f MB\n", $5 / 1048576}'

mejor() {  # best wall time in microseconds of three runs of "$@"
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
consulta() { "$build/converter/cli/tabulor-cli" "$dir/LISTADO.LST" >"$dir/tabulor.csv"; }

cat "$dir/LISTADO.LST" >/dev/null  # into the page cache
t_cat=$(mejor copia)
t_cli=$(mejor consulta)
echo "rows: $(($(wc -l <"$dir/tabulor.csv") - 1))"
printf "cat FILE > OUT:                 %8.3f s\n" "$(echo "$t_cat / 1000000" | bc -l)"
printf "tabulor-cli FILE > out.csv:     %8.3f s   (%.1f x cat; target <= 10)\n" \
  "$(echo "$t_cli / 1000000" | bc -l)" "$(echo "$t_cli / $t_cat" | bc -l)"

python=/usr/bin/python3
if ! "$python" -c "import pandas" 2>/dev/null; then
  echo "pandas: not installed (apt-get install python3-pandas), comparison skipped"
  exit 0
fi
# The same columns as the Schema.ini section the tool wrote: names, widths, Double or Char.
cat >"$dir/fwf.py" <<'PY'
import re, sys
import pandas as pd
carpeta, fichero, salida = sys.argv[1:4]
nombres, anchos, numericas = [], [], []
en = False
for linea in open(carpeta + "Schema.ini", encoding="cp850"):
    linea = linea.strip()
    if linea.startswith("["):
        en = linea == "[" + fichero + "]"
    elif en and re.match(r"Col\d+=", linea):
        m = re.match(r'Col\d+="(.*)" (Double|Char) Width (\d+)', linea)
        nombres.append(m.group(1)); numericas.append(m.group(2) == "Double"); anchos.append(int(m.group(3)))
tipos = {n: str for n, num in zip(nombres, numericas) if not num}
df = pd.read_fwf(carpeta + fichero, widths=anchos, names=nombres, header=None, skiprows=1,
                 encoding="cp850", decimal=",", dtype=tipos)
df.to_csv(salida, index=False)
PY
t0=$(date +%s%N)
"$python" "$dir/fwf.py" "$dir/" LISTADO.LST.txt "$dir/pandas.csv"
t1=$(date +%s%N)
t_pd=$(((t1 - t0) / 1000))
echo "rows (pandas): $(($(wc -l <"$dir/pandas.csv") - 1))"
printf "pandas read_fwf + to_csv:       %8.3f s   (tabulor-cli %.1f x faster; target >= 3)\n" \
  "$(echo "$t_pd / 1000000" | bc -l)" "$(echo "$t_pd / $t_cli" | bc -l)"

#!/usr/bin/env bash
# A statement over the cleaned file in flat memory: peak resident size and CPU time of
# `tabulor-cli --sql "SELECT COUNT(*) FROM <table>" L` on generated listings of growing size, and
# its output compared with another build's (the one before a change, say) when one is given.
#
#   converter/bench/bench_memoria_consulta.sh [build-folder] [reference-tabulor-cli] [megas...]
#
# Default sizes 100 and 1024 MB. Needs a few GB in $TMPDIR.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
referencia=${2:-}
shift $(($# > 2 ? 2 : $#))
tamanos=("$@")
[[ ${#tamanos[@]} -gt 0 ]] || tamanos=(100 1024)
ninja -C "$build" tabulor-cli generador_listados >/dev/null
cli=$(realpath "$build")/converter/cli/tabulor-cli
gen=$(realpath "$build")/converter/bench/generador_listados
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

mide() {  # "peak MB, user+sys s" of "$@", output to $dir/salida
  /usr/bin/time -f "%M %U %S" -o "$dir/t" "$@" >"$dir/salida" 2>/dev/null
  awk '{printf "%7.1f MB %7.2f s", $1 / 1024, $2 + $3}' "$dir/t"
}

printf "%-8s %-22s %s\n" listing "this build" "${referencia:+reference}"
for megas in "${tamanos[@]}"; do
  "$gen" "$dir/L.LST" "$megas"
  sql="SELECT COUNT(*) FROM L#LST#txt"
  este=$(mide "$cli" --sql "$sql" "$dir/L.LST")
  cp "$dir/salida" "$dir/salida.este"
  otro=""
  if [[ -n $referencia ]]; then
    otro=$(mide "$referencia" --sql "$sql" "$dir/L.LST")
    cmp -s "$dir/salida" "$dir/salida.este" || otro="$otro  OUTPUT DIFFERS"
  fi
  printf "%-8s %-22s %s\n" "${megas} MB" "$este" "$otro"
  rm -f "$dir/L.LST" "$dir/L.LST.txt"
done

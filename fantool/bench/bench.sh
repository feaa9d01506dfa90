#!/usr/bin/env bash
# Times vistrel-cli on a large synthetic FAN file against `wc -l` on the same file, and reports
# each command's peak memory against the budget of twice the file's size plus 50 MB.
#
#   fantool/bench/bench.sh [BUILD_FOLDER] [LINES]     (defaults: build, 1000000)
#
# Each time is the best of RUNS runs (default 5) of the whole process, output to /dev/null.
# To add a command, add a `mide` line at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
lineas=${2:-1000000}
runs=${RUNS:-5}
cli=$build/fantool/cli/vistrel-cli
genera=$build/fantool/bench/fan-genera
if [ ! -x "$cli" ] || [ ! -x "$genera" ]; then
  echo "Compile primero: cmake --build $build --target vistrel-cli fan-genera" >&2
  exit 2
fi
if [ ! -x /usr/bin/time ]; then
  apt-get install -y time >/dev/null
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fichero=$dir/BENCH001.FAN
"$genera" -n "$lineas" -s 1 -d 2 -o "$fichero"
bytes=$(stat -c %s "$fichero")
limite_kb=$(( (2 * bytes + 50 * 1024 * 1024) / 1024 ))

# Best wall time in milliseconds of $runs runs of the command.
mejor_ms() {
  local mejor= t0 t1 ms
  for _ in $(seq "$runs"); do
    t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    t1=$EPOCHREALTIME
    ms=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", (b - a) * 1000 }')
    if [ -z "$mejor" ] || awk -v m="$ms" -v b="$mejor" 'BEGIN { exit !(m < b) }'; then mejor=$ms; fi
  done
  echo "$mejor"
}

cat "$fichero" >/dev/null  # into the page cache
wc_ms=$(mejor_ms wc -l "$fichero")
printf 'Fichero: %s l\xc3\xadneas, %.1f MB; wc -l: %s ms (mejor de %s)\n' \
  "$(wc -l <"$fichero")" "$(awk -v b="$bytes" 'BEGIN { print b / 1048576 }')" "$wc_ms" "$runs"
printf '%-12s %10s %8s %12s %10s\n' orden ms "x wc" "memoria MB" "x límite"

# mide NOMBRE COMANDO...: time ratio against wc -l, peak memory against the budget.
mide() {
  local nombre=$1
  shift
  local ms kb
  ms=$(mejor_ms "$@")
  kb=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1)
  printf '%-12s %10s %8.1f %12.1f %10.2f\n' "$nombre" "$ms" "$(awk -v a="$ms" -v b="$wc_ms" 'BEGIN { print a / b }')" \
    "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$(awk -v k="$kb" -v l="$limite_kb" 'BEGIN { print k / l }')"
}

mide analizar "$cli" analizar "$fichero"
mide nivelar "$cli" nivelar "$fichero"
mide periodos "$cli" periodos "$fichero"
# The split writes 98NCH001.FAN and 99NCH001.FAN beside the file at every run; its ratio against
# cat (target: at most 8) is fantool/bench/bench_atrasos.sh.
mide atrasos "$cli" atrasos "$fichero"

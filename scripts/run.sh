#!/usr/bin/env bash
# Sets up, builds and starts Vistrel with the sample FAN files in muestras/. Without a display it
# says so and runs vistrel-cli on a sample file instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
muestras=$PWD/muestras
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cd "$muestras" && exec "$OLDPWD/build/fantool/gui/vistrel"
fi
echo "No hay pantalla (DISPLAY vacío): se ejecuta vistrel-cli sobre los ejemplos de $muestras"
for fichero in CORRECTO.FAN DUPLICAD.FAN; do
  for orden in analizar nivelar periodos; do
    echo "== vistrel-cli $orden muestras/$fichero"
    build/fantool/cli/vistrel-cli "$orden" "$muestras/$fichero" || true
  done
done

#!/usr/bin/env bash
# Builds the Debian package, installs it, checks it as an unprivileged user and removes it again.
# Usage (as root, no display needed): scripts/paquete.sh [build-folder]
# The build folder must be configured already (scripts/test.sh does it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
paquete=ondrilo

fallo() {
  [ -n "${tmp:-}" ] && tail -n 20 "$tmp"/*.log >&2 2>/dev/null
  echo "paquete.sh: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fallo "hay que ejecutarlo como root (instala y desinstala el paquete)"
if dpkg-query -W -f='${Status}' "$paquete" 2>/dev/null | grep -q 'ok installed'; then
  fallo "el paquete $paquete ya está instalado; esta comprobación lo desinstalaría"
fi

echo "== package"
rm -f "$build"/${paquete}_*.deb
cmake --build "$build" --target package
deb=$(ls "$build"/${paquete}_*.deb)
version=$(dpkg-deb -f "$deb" Version)

usuario=ondrilo$$
tmp=$(mktemp -d)
chmod 755 "$tmp"
instalado=""
ventanas=()  # process groups of the windows started here
limpia() {
  set +e
  for g in "${ventanas[@]}"; do kill -- "-$g" 2>/dev/null; done
  userdel "$usuario" 2>/dev/null
  [ -n "$instalado" ] && dpkg -P "$paquete" >/dev/null 2>&1
  rm -rf "$tmp"
}
trap limpia EXIT

echo "== dpkg -i $deb"
if ! dpkg -i "$deb"; then
  DEBIAN_FRONTEND=noninteractive apt-get -f install -y -qq --no-install-recommends
fi
instalado=1
dpkg-query -W -f='${Status}' "$paquete" | grep -q 'install ok installed' || fallo "no se ha instalado"
dpkg -L "$paquete" >"$tmp/lista"

useradd --home-dir "$tmp/casa" --create-home --shell /bin/sh "$usuario"
casa=$tmp/casa
mkdir "$casa/DATOSTE32" "$casa/.run"
chmod 700 "$casa/.run"
cp muestras/CORRECTO.FAN muestras/DUPLICAD.FAN muestras/NOMINAS.LST "$casa/"
cp muestras/ATRA2008.FAN "$casa/DATOSTE32/"
chown -R "$usuario:" "$casa"

# Runs a command as the user, from its home folder, with a plain environment and no display.
como() {
  runuser -u "$usuario" -- env -i HOME="$casa" PATH=/usr/local/bin:/usr/bin:/bin LC_ALL=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$casa/.run" sh -c 'cd "$HOME" && exec "$@"' sh "$@"
}

echo "== command-line tools from PATH"
[ "$(como sh -c 'command -v vistrel-cli')" = /usr/bin/vistrel-cli ] || fallo "vistrel-cli no está en PATH"
[ "$(como vistrel-cli --version)" = "vistrel-cli $version" ] || fallo "vistrel-cli --version"
[ "$(como tabulor-cli --version)" = "tabulor-cli $version" ] || fallo "tabulor-cli --version"
como vistrel-cli analizar CORRECTO.FAN | grep -q . || fallo "vistrel-cli analizar sin salida"
como vistrel-cli nivelar DUPLICAD.FAN | grep -q . || fallo "vistrel-cli nivelar sin salida"
como tabulor-cli NOMINAS.LST >"$tmp/nominas.csv"
[ "$(head -1 "$tmp/nominas.csv")" = $'Codigo,Nombre,Importe\r' ] || fallo "tabulor-cli: cabecera del CSV"
[ "$(wc -l <"$tmp/nominas.csv")" -eq 6 ] || fallo "tabulor-cli: filas del CSV"
# The workbook writer's library is loaded only now: the package's dependency must have brought it.
como tabulor-cli NOMINAS.LST --xlsx nominas.xlsx >/dev/null || fallo "tabulor-cli --xlsx"
[ "$(como sh -c 'head -c 2 nominas.xlsx')" = PK ] || fallo "tabulor-cli --xlsx: no es un libro"

echo "== manual pages"
for h in vistrel-cli tabulor-cli; do
  # Slim images tell dpkg to leave manual pages out (path-exclude): nothing to look at then.
  if [ ! -e "/usr/share/man/man1/$h.1.gz" ] && grep -qs 'path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
    echo "(manual pages left out by dpkg's path-exclude)"
    break
  fi
  [ "$(como man -w "$h")" = "/usr/share/man/man1/$h.1.gz" ] || fallo "man -w $h"
  avisos=$(como sh -c 'MANWIDTH=100 man --warnings -E UTF-8 "$1" 2>&1 >/dev/null' sh "$h")
  [ -z "$avisos" ] || fallo "man $h: $avisos"
done

echo "== vistrel: the payroll application's split call, offscreen"
# DATOS~1 stands for DATOSTE32: the window loads the file, splits it, closes and saves its settings.
como timeout 60 vistrel "$casa/DATOS~1/ATRA2008.FAN" 2>"$tmp/split.log" || fallo "vistrel no ha terminado bien"
[ -f "$casa/DATOSTE32/98RA2008.FAN" ] && [ -f "$casa/DATOSTE32/99RA2008.FAN" ] || fallo "no se ha dividido"
ini=$casa/.config/vistrel/Ondrilo.ini
grep -q "^PathEntrada=$casa/DATOSTE32/" "$ini" || fallo "ajustes no guardados en $ini"
[ "$(stat -c %U "$ini")" = "$usuario" ] || fallo "$ini no es del usuario"

echo "== vistrel --abrir and tabulor LISTADO stay open"
setsid bash -c "$(declare -f como); usuario=$usuario casa=$casa; como vistrel --abrir CORRECTO.FAN" >"$tmp/vistrel.log" 2>&1 &
pid_vistrel=$!
ventanas+=("$pid_vistrel")
setsid bash -c "$(declare -f como); usuario=$usuario casa=$casa; como tabulor NOMINAS.LST" >"$tmp/tabulor.log" 2>&1 &
pid_tabulor=$!
ventanas+=("$pid_tabulor")
for _ in $(seq 50); do
  [ -f "$casa/NOMINAS.LST.txt" ] && break
  sleep 0.2
done
sleep 1
kill -0 "$pid_vistrel" 2>/dev/null || fallo "vistrel --abrir se ha cerrado"
kill -0 "$pid_tabulor" 2>/dev/null || fallo "tabulor se ha cerrado"
[ -f "$casa/NOMINAS.LST.txt" ] || fallo "tabulor no ha cargado el listado del argumento"
kill -- "-$pid_vistrel" "-$pid_tabulor"
wait "$pid_vistrel" "$pid_tabulor" 2>/dev/null || true
ventanas=()

echo "== desktop entries, icons and file types"
desktop-file-validate /usr/share/applications/vistrel.desktop /usr/share/applications/tabulor.desktop
grep -q '^Exec=vistrel --abrir %f$' /usr/share/applications/vistrel.desktop || fallo "Exec de vistrel"
for i in vistrel tabulor; do
  [ -f "/usr/share/icons/hicolor/scalable/apps/$i.svg" ] || fallo "falta el icono $i"
done
if command -v update-mime-database >/dev/null; then
  grep -q 'application/x-vistrel-fan:\*\.fan' /usr/share/mime/globs2 || fallo "tipo MIME de los FAN"
  grep -q 'text/x-tabulor-listado:\*\.lst' /usr/share/mime/globs2 || fallo "tipo MIME de los listados"
fi
for f in /usr/bin/Ondrilo.ini /usr/bin/Tabulor.ini; do [ ! -e "$f" ] || fallo "$f no debería existir"; done

echo "== dpkg -r"
userdel "$usuario"
dpkg -r "$paquete" >/dev/null
instalado=""
if dpkg-query -W -f='${Status}' "$paquete" 2>/dev/null | grep -q 'config-files'; then dpkg -P "$paquete" >/dev/null; fi
quedan=0
while read -r f; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then echo "queda $f" >&2; quedan=1; fi
done <"$tmp/lista"
[ "$quedan" -eq 0 ] || fallo "dpkg -r ha dejado ficheros"
if command -v update-mime-database >/dev/null && grep -q 'x-vistrel-fan' /usr/share/mime/globs2; then
  fallo "el tipo MIME sigue registrado"
fi
echo "paquete.sh: $deb instalado, comprobado y desinstalado"

#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
  libgtest-dev libsqlite3-dev
  clang libclang-rt-14-dev
  xvfb xauth
  libreoffice-calc-nogui gnumeric libxlsxwriter-dev
  dpkg-dev desktop-file-utils man-db
  python3
  locales
)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Spanish locale: amounts take the locale's separators from the C library, and the tests of
# the command-line tools and windows print them with LC_ALL=es_ES.UTF-8.
if ! locale -a 2>/dev/null | grep -qix 'es_ES\.utf-\?8'; then
  $SUDO sed -i 's/^# *\(es_ES\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  $SUDO locale-gen
fi

#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the benchmarks need.
# Idempotent: when everything is present it only runs dpkg-query and returns.
#   --bench  also npm, for bench/espresso/build-espresso.sh (the Espresso comparison)
set -euo pipefail

# Each one is needed by name: what another of them pulls in (libgtest-dev, the Qt tools,
# plugins, OpenGL and print support, DejaVu's core fonts, libbz2-dev, the LaTeX base) is left
# to apt, so that taking any line away fails CI. CLP's pkg-config file names -lz, which no
# package of the list pulls in: hence zlib1g-dev.
packages=(
  build-essential cmake pkg-config
  libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-translations-l10n qt6-svg-dev
  xvfb xauth xdotool xclip x11-utils
  fonts-dejavu-extra hyperfine
  python3-sympy
  desktop-file-utils appstream help2man
  libxbyak-dev
  coinor-libclp-dev zlib1g-dev
  libbdd-dev
  chktex libxml2-utils
  texlive-lang-cyrillic texlive-pictures cm-super-minimal
)
for arg in "$@"; do
  case "$arg" in
    # Debian's npm only where no npm is on the PATH (a nodejs package may ship its own).
    --bench) command -v npm > /dev/null || packages+=(npm) ;;
    *) echo "install-deps.sh: unknown option $arg (only --bench)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

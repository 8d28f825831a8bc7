#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Quillmere needs.
# Idempotent: prints nothing and installs nothing when all packages are present.
# Uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libjsoncpp-dev libtinyxml2-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev libjpeg-dev libwebp-dev libmpg123-dev
  libgl1-mesa-dri libegl1 libgles2
  fonts-liberation fonts-dejavu-core
  openjdk-17-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool openbox xdg-utils
  zenity
)
# Extra packages a caller may ask for (the picture and sound generators use this).
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"

#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent; works as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ca-certificates openssl
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libglm-dev nlohmann-json3-dev zlib1g-dev libssl-dev libsqlite3-dev libcurl4-openssl-dev
  libbullet-dev libstb-dev fonts-dejavu-core
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  # house-ad video playback
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libcpp-httplib-dev ccache clang-format lld
  # the window test: a virtual X display and a real mouse driven on it
  xvfb xdotool
  # benchmark-only peers for side-by-side figures
  libcgal-dev rapidjson-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

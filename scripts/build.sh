#!/usr/bin/env bash
# Configures and builds one build folder. Usage: build.sh BUILD_DIR [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
# Let the compiler cache share objects between checkouts (work trees, CI's fresh clone): paths
# under the checkout are hashed relative to it, and the build folder's own path is not hashed.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j "${VANTRO_JOBS:-$(nproc)}"

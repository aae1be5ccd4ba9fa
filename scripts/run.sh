#!/usr/bin/env bash
# Builds the game and runs it: in a window where there is a display, otherwise headless.
# Extra arguments go to the game (see: build/app/vantro --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$root/build/app/vantro" "$@"

#!/usr/bin/env bash
# Builds and runs every test: once plainly, once under AddressSanitizer + UBSan.
# --quick skips the sanitizer build (for the edit-test loop).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
jobs="${VANTRO_JOBS:-$(nproc)}"

"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout 300

if [ "${1:-}" != "--quick" ]; then
  "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVANTRO_SANITIZE=ON -DVANTRO_BUILD_BENCH=OFF
  # Mesa and SDL leak from modules they unload, which cannot be suppressed by name.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout 600
fi

#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what .clang-format makes of it, naming the file and
# line. Run `clang-format -i FILE` to mend. Usage: check-format.sh [FILE...] (default: every file).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
  set -- "${files[@]}"
fi
if ! out=$(clang-format --dry-run --Werror "$@" 2>&1); then
  printf '%s\n' "$out" | grep -E '^[^ ].*(warning|error):' | head -40
  echo "check-format: files above differ from .clang-format; run clang-format -i on them" >&2
  exit 1
fi
echo "check-format: $# files formatted"

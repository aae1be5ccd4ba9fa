#!/bin/sh
# The shipped script that plays two levels from a fresh install: both levels are won, and exactly
# one interstitial, the level-complete one of the second level, opens and closes.
# Usage: two-levels-one-interstitial.sh VANTRO DATA_DIR SCRIPT
vantro="$1"; data="$2"; script="$3"
rm -rf "$data"
out=$("$vantro" --headless --frames 8000 --data-dir "$data" --input "$script")
status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
count() { printf '%s\n' "$out" | grep -c "$1"; }
[ "$(count ': level complete')" -eq 2 ] || { echo "two wins expected"; exit 1; }
[ "$(count "ad: interstitial 'interstitial_level_complete' shown")" -eq 1 ] ||
    { echo "one level-complete interstitial expected"; exit 1; }
[ "$(count 'ad: interstitial .* shown')" -eq 1 ] || { echo "no other interstitial expected"; exit 1; }
[ "$(count "ad: interstitial 'interstitial_level_complete' closed")" -eq 1 ] ||
    { echo "the interstitial should close"; exit 1; }
echo "two levels, one interstitial"

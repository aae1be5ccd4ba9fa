#!/bin/sh
# The game ends through its quit path when a signal asks it to: started headless on a run far
# too long to finish, sent SIGNAL after a moment, it must print the quit line and its summary
# (written after the pause, quit and preferences save) and exit with status 0.
# Usage: quit-on-signal.sh VANTRO DATA_DIR SIGNAL
vantro="$1"; data="$2"; signal="$3"
rm -rf "$data"
out=$(timeout --preserve-status -s "$signal" 2 "$vantro" --headless --frames 1000000000 --data-dir "$data")
status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
printf '%s\n' "$out" | grep -q "quit requested (signal" || { echo "no quit line"; exit 1; }
printf '%s\n' "$out" | grep -q "^summary: " || { echo "no summary"; exit 1; }
[ -s "$data/prefs.sqlite" ] || { echo "no saved preferences"; exit 1; }
echo "quit through the quit path on $signal"

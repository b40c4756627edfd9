#!/bin/sh
# Runs a GoogleTest program of the windows build under Wine, through wine.sh beside this script:
# the windows build's test runner, for CTest and for the listing of each program's tests. Now and
# then, when many Wine programs start at once, Wine fails to start one: it ends with status 1 and
# nothing on either stream. A GoogleTest program always says something first, so such a run is
# Wine's, and is made again, once, as the tests make a run of kesdol.exe again; a program that
# did end so would fail twice. What the run said is handed on when it has ended.
set -u
wine="$(dirname "$0")/wine.sh"
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
for try in first again; do
  status=0
  "$wine" "$@" >"$output" 2>"$errors" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$output" ] || [ -s "$errors" ]; then break; fi
done
cat "$output"
cat "$errors" >&2
exit "$status"

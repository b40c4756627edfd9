#!/usr/bin/env bash
# Installs the Debian packages a release build needs when any is missing (as root; as anyone else
# it names them and stops), builds kesdol and kesdol-view (release) quietly, runs kesdol on the
# sample board in build/sample-board, made anew each time, and shows the two bulletins with
# kesdol-view as a caller sees them. The source tree is left as it was, apart from its build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash .ci/install-packages build viewer
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p build
log="$root/build/run-sample.log"
echo "Building kesdol and kesdol-view (release; the build's log is $log)..."
if ! { cmake --preset release && cmake --build --preset release --target kesdol kesdol-view; } \
  >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "run-sample.sh: the build failed; its whole log is $log" >&2
  exit 1
fi

board="$root/build/sample-board"
rm -rf "$board"
mkdir "$board"
cp examples/kesdol.cfg examples/users.dat "$board/"
(cd "$board" && "$root/build/release/kesdol")
echo
# On a terminal, kesdol-view pages through the bulletins as the board shows them; elsewhere it
# prints them as text.
(cd "$board" && "$root/build/release/kesdol-view" topusers.bbs topusers.ans)
echo
echo "The sample board is $board: its kesdol.cfg, users.dat and the two bulletins kesdol wrote,"
echo "topusers.bbs and topusers.ans. This script makes it anew each time; remove it when done."

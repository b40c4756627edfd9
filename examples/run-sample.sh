#!/usr/bin/env bash
# Installs the Debian packages a release build needs when any is missing (as root; as anyone else
# it names them and stops), builds kesdol (release) and runs it on the sample board in a fresh
# scratch directory, then shows where the two bulletins are. The source tree is left as it was,
# apart from its build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash .ci/install-packages build viewer
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release --target kesdol

board="$(mktemp -d "${TMPDIR:-/tmp}/kesdol-sample-XXXXXX")"
cp examples/kesdol.cfg examples/users.dat "$board/"
(cd "$board" && "$root/build/release/kesdol")
echo
echo "MONO bulletin: $board/topusers.bbs"
echo "ANSI bulletin: $board/topusers.ans"
echo "Both are code page 437; to read the MONO one here: iconv -f CP437 $board/topusers.bbs"

#!/usr/bin/env bash
# Draws the sample board's ANSI bulletin, page by page, into docs/sample-ansi-1.png and
# docs/sample-ansi-2.png, the pictures in the README: builds kesdol and kesdol-view (release), runs
# kesdol on the sample board in a scratch directory, and kesdol-view --png on the bulletin it wrote.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash .ci/install-packages
cmake --preset release >/dev/null
cmake --build --preset release --target kesdol kesdol-view

board="$(mktemp -d "${TMPDIR:-/tmp}/kesdol-pictures-XXXXXX")"
trap 'rm -rf "$board"' EXIT
cp examples/kesdol.cfg examples/users.dat "$board/"
(cd "$board" && "$root/build/release/kesdol" >/dev/null)
"$root/build/release/src/view/kesdol-view" --png "$root/docs/sample-ansi" "$board/topusers.ans"

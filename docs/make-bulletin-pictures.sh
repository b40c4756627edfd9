#!/usr/bin/env bash
# Draws the sample board's ANSI bulletin, page by page, into docs/sample-ansi-1.png and
# docs/sample-ansi-2.png, its MONO bulletin into docs/sample-mono-1.png, and the ANSI bulletin's
# web page as Chromium shows it into docs/sample-html.png, the pictures in the README: builds kesdol
# and kesdol-view (release), runs kesdol on the sample board in a scratch directory, kesdol-view
# --png and --html on the bulletins it wrote, and headless Chromium on the page, in a window as
# wide as a desktop browser's and as tall as its two screens.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash .ci/install-packages build viewer browser
cmake --preset release >/dev/null
cmake --build --preset release --target kesdol kesdol-view

board="$(mktemp -d "${TMPDIR:-/tmp}/kesdol-pictures-XXXXXX")"
trap 'rm -rf "$board"' EXIT
cp examples/kesdol.cfg examples/users.dat "$board/"
(cd "$board" && "$root/build/release/kesdol" >/dev/null)
"$root/build/release/kesdol-view" --png "$root/docs/sample-ansi" "$board/topusers.ans"
"$root/build/release/kesdol-view" --png "$root/docs/sample-mono" "$board/topusers.bbs"

"$root/build/release/kesdol-view" --html "$board/topusers.html" "$board/topusers.ans"
# Chromium refuses to run as root with its sandbox.
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync "${sandbox[@]}" --user-data-dir="$board/profile" \
  --hide-scrollbars --window-size=1000,1260 --screenshot="$root/docs/sample-html.png" \
  "file://$board/topusers.html" 2>/dev/null
echo "$root/docs/sample-html.png"

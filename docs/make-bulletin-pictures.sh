#!/usr/bin/env bash
# Draws the sample board's ANSI bulletin, page by page, into docs/sample-ansi-1.png and
# docs/sample-ansi-2.png, its MONO bulletin into docs/sample-mono-1.png, the outputs of the two
# example templates into docs/template-art-1.png and docs/template-pipe-1.png (their first
# pages) and of the week's and month's one, on a history made for it, into
# docs/template-week-1.png, and the ANSI bulletin's web page as Chromium shows it into docs/sample-html.png, the
# pictures in the README: builds kesdol and kesdol-view (release), runs kesdol on the sample board
# in a scratch directory with the two templates, kesdol-view --png and --html on what it wrote,
# and headless Chromium on the page, in a window as wide as a desktop browser's and as tall as its
# two screens.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash .ci/install-packages build viewer browser
cmake --preset release >/dev/null
cmake --build --preset release --target kesdol kesdol-view

board="$(mktemp -d "${TMPDIR:-/tmp}/kesdol-pictures-XXXXXX")"
trap 'rm -rf "$board"' EXIT
cp examples/kesdol.cfg examples/users.dat examples/aerie-art.tpl examples/aerie-pipe.tpl "$board/"
(cd "$board" && "$root/build/release/kesdol" --template aerie-art.tpl topart.ans \
  --template aerie-pipe.tpl toppipe.msg >/dev/null)
"$root/build/release/kesdol-view" --png "$root/docs/sample-ansi" "$board/topusers.ans"
"$root/build/release/kesdol-view" --png "$root/docs/sample-mono" "$board/topusers.bbs"
# Only the first page of each: the second holds the other two categories alike.
"$root/build/release/kesdol-view" --png "$board/template-art" "$board/topart.ans"
"$root/build/release/kesdol-view" --codes pipe --png "$board/template-pipe" "$board/toppipe.msg"
cp "$board/template-art-1.png" "$board/template-pipe-1.png" "$root/docs/"

# The week's and month's template needs a history: today's snapshot of the sample board, and
# snapshots of yesterday, a week and a month ago made from it with every count lower by a few,
# and more the older the snapshot and the later the record.
mkdir "$board/history"
(cd "$board" && "$root/build/release/kesdol" --history history >/dev/null)
python3 - "$board/history" <<'PYTHON'
import datetime, sys
folder = sys.argv[1]
today = datetime.date.today()
def name(date):
    return f"{folder}/kesdol-snapshot-{date.isoformat()}.txt"
lines = open(name(today), "rb").read().split(b"\n")
head, users = lines[:4], [line for line in lines[4:] if line]
for days, fall in ((1, lambda r: r % 3), (7, lambda r: r * 7 % 23), (30, lambda r: r * 13 % 61 + 9)):
    date = today - datetime.timedelta(days=days)
    out = [head[0], head[1], b"date\t" + date.isoformat().encode(), head[3]]
    for user in users:
        fields = user.split(b"\t")
        record = int(fields[0])
        counts = [max(0, int(count) - fall(record) * (k + 1)) for k, count in enumerate(fields[1:5])]
        out.append(b"\t".join([fields[0]] + [str(count).encode() for count in counts] + [fields[5]]))
    open(name(date), "wb").write(b"\n".join(out) + b"\n")
PYTHON
rm "$board/history/kesdol-snapshot-$(date +%F).txt"
cp examples/aerie-week.tpl "$board/"
(cd "$board" && "$root/build/release/kesdol" --history history --template aerie-week.tpl \
  topweek.ans >/dev/null)
"$root/build/release/kesdol-view" --png "$board/template-week" "$board/topweek.ans"
cp "$board/template-week-1.png" "$root/docs/"

"$root/build/release/kesdol-view" --html "$board/topusers.html" "$board/topusers.ans"
# Chromium refuses to run as root with its sandbox.
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync "${sandbox[@]}" --user-data-dir="$board/profile" \
  --hide-scrollbars --window-size=1000,1260 --screenshot="$root/docs/sample-html.png" \
  "file://$board/topusers.html" 2>/dev/null
echo "$root/docs/sample-html.png"

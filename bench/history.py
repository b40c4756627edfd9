#!/usr/bin/env python3
"""Measures what a history costs a run: the largest board, with a year and a month of nightly
snapshots in its history folder (396 of them), a template of this week's and this month's callers
with their movement, and the JSON document with both periods; against the same run without the
history, and with a history of no snapshot. Prints the median wall time of each and the
instructions callgrind counts.

Usage: bench/history.py --build-dir build/bench (a release build with kesdol and
kesdol_bench_board; bench/run.sh builds one).
"""

import argparse
import datetime
import shutil
import subprocess
import tempfile
from pathlib import Path

from benchmark import LARGEST_USERS, Board, wall_and_instructions

KEPT_DAYS = 396
ART = ("".join("{calls.7days.%d.name:28}{calls.7days.%d.value:>5}{calls.7days.%d.move:>4}"
               "{calls.30days.%d.name:28}{calls.30days.%d.value:>5}{calls.30days.%d.move:>4}"
               "{calls.%d.move:>4}\r\n" % ((rank,) * 7) for rank in range(1, 13))).encode()


def plant_history(run, kesdol):
    """Today's snapshot of the board, then one for each of the KEPT_DAYS days before, each
    count lower the older the snapshot, and today's removed again."""
    history = run / "history"
    history.mkdir()
    subprocess.run([str(kesdol), "--history", "history"], cwd=run, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    today = datetime.date.today()
    newest = history / f"kesdol-snapshot-{today.isoformat()}.txt"
    lines = newest.read_bytes().split(b"\n")
    head, users = lines[:4], [line for line in lines[4:] if line]
    for days in range(1, KEPT_DAYS):
        date = today - datetime.timedelta(days=days)
        out = [head[0], head[1], b"date\t" + date.isoformat().encode(), head[3]]
        for user in users:
            fields = user.split(b"\t")
            fall = (int(fields[0]) * 7 + days) % 5 * days // 30
            counts = [str(max(0, int(count) - fall)).encode() for count in fields[1:5]]
            out.append(b"\t".join([fields[0]] + counts + [fields[5]]))
        (history / f"kesdol-snapshot-{date.isoformat()}.txt").write_bytes(b"\n".join(out) + b"\n")
    newest.unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=Path, required=True)
    parser.add_argument("--runs", type=int, default=9)
    arguments = parser.parse_args()
    kesdol = (arguments.build_dir / "kesdol").resolve()
    generator = (arguments.build_dir / "bench" / "kesdol_bench_board").resolve()
    with tempfile.TemporaryDirectory(prefix="kesdol-history-") as root:
        board = Board(generator, Path(root) / "board", LARGEST_USERS).directory
        (board / "week.tpl").write_bytes(ART)
        outputs = ["--template", "week.tpl", "week.ans", "--json", "top.json", "--json-days", "7",
                   "--json-days", "30"]
        print(f"largest board ({LARGEST_USERS} users), pipe: medians of {arguments.runs} runs")
        print(f"{'run':<46} {'wall ms':>8} {'instructions':>14}")
        plain = Path(root) / "plain"
        shutil.copytree(board, plain)
        wall, instructions = wall_and_instructions([str(kesdol)], plain, arguments.runs)
        print(f"{'no history, no outputs':<46} {wall * 1000:8.2f} {instructions:>14,}")
        empty = Path(root) / "empty"
        shutil.copytree(board, empty)
        (empty / "history").mkdir()
        # Each run keeps today's snapshot, which the next one replaces; none is older.
        wall, instructions = wall_and_instructions(
            [str(kesdol), "--history", "history"] + outputs, empty, arguments.runs)
        print(f"{'a history of today alone, the outputs':<46} {wall * 1000:8.2f} {instructions:>14,}")
        year = Path(root) / "year"
        shutil.copytree(board, year)
        plant_history(year, kesdol)
        wall, instructions = wall_and_instructions(
            [str(kesdol), "--history", "history"] + outputs, year, arguments.runs)
        print(f"{f'{KEPT_DAYS} snapshots, the outputs':<46} {wall * 1000:8.2f} {instructions:>14,}")


if __name__ == "__main__":
    main()

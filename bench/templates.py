#!/usr/bin/env python3
"""Measures the outputs of templates: the largest board, with templates of 64 KB to 1 MB that
show 99 rows of every category, and the JSON document of 99 rows; prints instructions and wall
time a run, and the instructions each byte more of template costs (over the size before), which
stay the same when the outputs' time is linear in the template's size.

Usage: bench/templates.py --build-dir build/bench (a release build with kesdol and
kesdol_bench_board; bench/run.sh builds one).
"""

import argparse
import shutil
import tempfile
from pathlib import Path

from benchmark import LARGEST_USERS, Board, wall_and_instructions

CATEGORIES = ("calls", "uploads", "downloads", "messages")


def block():
    """Art for 99 rows of every category, as an ANSI artist draws a table: colours, box
    characters and each row's three placeholders."""
    art = bytearray(b"{codes:ansi}\r\n\x1b[0;1;33m\xc9\xcd {board:<40} {date} \xcd\xbb\r\n")
    for category in CATEGORIES:
        art += b"\x1b[1;37;44m {%s.title:<20} \x1b[0m\r\n" % category.encode()
        for rank in range(1, 100):
            colour = b"34" if rank % 2 else b"37"
            art += (b"\x1b[1;%sm\xb3{%s.%d.place:>3}. {%s.%d.name:<28=---} {%s.%d.value:>5}\xb3\r\n"
                    % (colour, category.encode(), rank, category.encode(), rank,
                       category.encode(), rank))
    return bytes(art)


def template_of(size):
    """A template of about `size` bytes: the block once, then art lines without placeholders."""
    art = bytearray(block())
    line = b"\x1b[0;36m" + b"\xb0\xb1\xb2\xdb" * 18 + b"\x1b[0m\r\n"
    while len(art) < size:
        art += line
    return bytes(art)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=Path, required=True)
    parser.add_argument("--runs", type=int, default=7)
    arguments = parser.parse_args()
    kesdol = (arguments.build_dir / "kesdol").resolve()
    generator = (arguments.build_dir / "bench" / "kesdol_bench_board").resolve()
    with tempfile.TemporaryDirectory(prefix="kesdol-templates-") as root:
        board = Board(generator, Path(root) / "board", LARGEST_USERS).directory
        print(f"largest board ({LARGEST_USERS} users), a template's output and the JSON "
              f"document of 99 rows a category, pipe")
        print(f"{'template':>10} {'instructions':>14} {'a byte':>8} {'wall ms':>8}")
        before = None
        for size in (0, 64 << 10, 256 << 10, 1 << 20):
            run = Path(root) / f"run-{size}"
            shutil.copytree(board, run)
            options = []
            if size:
                (run / "art.tpl").write_bytes(template_of(size))
                options = ["--template", "art.tpl", "art.ans", "--json", "top.json",
                           "--json-rows", "99"]
            wall, instructions = wall_and_instructions([str(kesdol)] + options, run,
                                                       arguments.runs)
            per_byte = f"{'':>8}"
            if before and before[0]:
                per_byte = f"{(instructions - before[1]) / (size - before[0]):8.1f}"
            before = (size, instructions)
            print(f"{size:>10,} {instructions:>14,} {per_byte} "
                  f"{wall * 1000:8.2f}")


if __name__ == "__main__":
    main()

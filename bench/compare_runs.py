#!/usr/bin/env python3
"""Runs an old and a new kesdol on the same boards and compares what each run left, byte for byte.

Each case runs both binaries in turn in one and the same folder (so that a path in a message is
the same for both), with standard input /dev/null, standard output and standard error pipes of
their own and the same environment. The boards are kesdol_bench_board's; the failing cases are a
board without its user file, one with a user file of no record, and one whose folder the run may
not write (run as nobody when the harness is root, whom no mode stops). For each case it compares
the exit status, standard output, standard error, and every file left in the folder (its name,
type and mode, and its bytes or a link's target), prints every difference, and exits 1 when
there is any.

  bench/compare_runs.py OLD_KESDOL NEW_KESDOL [--generator build/bench/bench/kesdol_bench_board]
"""

import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile
from pathlib import Path

# The largest board that can be tabled gets a partial record, as in the benchmark.
LARGEST_USERS, LARGEST_PARTIAL = 2339, 127
SIZES = [1, 2, 10, 100, 500, 1000, LARGEST_USERS]
# The board whose kesdol.cfg the failing cases use.
FAILING_BOARD_USERS = 100
# How much of two texts that differ is shown around their first difference.
CONTEXT_BYTES = 60


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old", type=Path, help="the kesdol binary compared against")
    parser.add_argument("new", type=Path, help="the kesdol binary that must do the same")
    parser.add_argument("--generator", type=Path,
                        default=Path(__file__).resolve().parent.parent / "build" / "bench" /
                        "bench" / "kesdol_bench_board",
                        help="kesdol_bench_board (default: the bench preset's)")
    parser.add_argument("--sizes", type=int, nargs="+", default=SIZES,
                        help="users per board; the largest tabled board gets its partial record")
    return parser.parse_args()


def write_board(generator, directory, users):
    directory.mkdir(parents=True)
    partial = [str(LARGEST_PARTIAL)] if users == LARGEST_USERS else []
    subprocess.run([str(generator), str(directory), str(users)] + partial, check=True)
    # The generator's note of the work files' sizes is for the benchmark's floor, no board file.
    (directory / "work_file_sizes.txt").unlink()


class Case:
    """A folder prepared from a board, and how kesdol is started in it."""

    def __init__(self, name, board, prepare=None, read_only=False):
        self.name = name
        self.board = board
        self.prepare = prepare or (lambda folder: None)
        self.read_only = read_only

    def run(self, binary, folder):
        """Runs `binary` in `folder`, made afresh from the board; gives what the run left: its exit
        status, its output, and every file's bytes (a link's target) and mode, by name."""
        shutil.copytree(self.board, folder)
        self.prepare(folder)
        argv = [str(binary.resolve())]
        if self.read_only:
            folder.chmod(0o555)
            if os.geteuid() == 0:
                argv = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + argv
        try:
            process = subprocess.run(argv, cwd=folder, stdin=subprocess.DEVNULL,
                                     capture_output=True)
        finally:
            folder.chmod(0o755)
        left = {"exit status": process.returncode, "standard output": process.stdout,
                "standard error": process.stderr}
        for path in sorted(folder.rglob("*")):
            name = path.relative_to(folder)
            status = path.lstat()
            left[f"mode of {name}"] = stat.filemode(status.st_mode)
            if stat.S_ISLNK(status.st_mode):
                left[f"file {name}"] = os.readlink(path).encode()
            elif stat.S_ISREG(status.st_mode):
                left[f"file {name}"] = path.read_bytes()
        shutil.rmtree(folder)
        return left


def show(data, start):
    return repr(data[max(0, start - CONTEXT_BYTES // 2):start + CONTEXT_BYTES // 2])


def difference(old, new):
    """A line that tells how `new` differs from `old`, or None when they are the same."""
    if old == new:
        return None
    if old is None or new is None:
        return "left by the old binary only" if new is None else "left by the new binary only"
    if not isinstance(old, bytes):
        return f"old {old}, new {new}"
    first = next((i for i, (a, b) in enumerate(zip(old, new)) if a != b), min(len(old), len(new)))
    return (f"{len(old)} bytes old, {len(new)} new, first different at byte {first}: "
            f"old {show(old, first)}, new {show(new, first)}")


def main():
    arguments = parse_arguments()
    for binary in (arguments.old, arguments.new, arguments.generator):
        if not os.access(binary, os.X_OK):
            sys.exit(f"compare_runs: {binary} is no program that can be run")
    # Readable by nobody, for the case of the read-only folder.
    work = Path(tempfile.mkdtemp(prefix="kesdol-compare-"))
    work.chmod(0o755)
    try:
        boards = {}
        for users in sorted(set(arguments.sizes) | {FAILING_BOARD_USERS}):
            boards[users] = work / "boards" / str(users)
            write_board(arguments.generator, boards[users], users)
        failing = boards[FAILING_BOARD_USERS]
        cases = [Case(f"{users} users", boards[users]) for users in sorted(arguments.sizes)]
        cases += [
            Case("no user file", failing, lambda folder: (folder / "users.dat").unlink()),
            Case("a user file of no record", failing,
                 lambda folder: (folder / "users.dat").write_bytes(b"")),
            Case(f"a read-only folder, {FAILING_BOARD_USERS} users", failing, read_only=True),
        ]

        differing = 0
        folder = work / "run"
        for case in cases:
            old, new = case.run(arguments.old, folder), case.run(arguments.new, folder)
            lines = [f"  {what}: {line}" for what in sorted(old.keys() | new.keys())
                     if (line := difference(old.get(what), new.get(what)))]
            files = sum(1 for what in old if what.startswith("mode of "))
            status = f"exit status {old['exit status']}, {files} files"
            print(f"{case.name}: {'different' if lines else 'the same'} ({status})")
            for line in lines:
                print(line)
            differing += bool(lines)
    finally:
        shutil.rmtree(work)
    print(f"{differing} of {len(cases)} cases different" if differing else
          f"all {len(cases)} cases the same")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Measures kesdol against its floors on boards of several sizes and prints the medians.

For every board it runs kesdol, kesdol_floor and kesdol_durable_floor (and any other kesdol given
with --variant) in fresh scratch directories, the timed runs of each program taking turns: with
standard output a pipe and with it a pseudo-terminal of 80 x 25 (wall time, bytes that reach the
terminal), under strace -c -f (system calls) and under callgrind (instructions executed). After
the tables it prints the targets for the largest board, each met or missed. bench/run.sh builds
the programs and calls this; see --help for the knobs.
"""

import argparse
import fcntl
import json
import math
import os
import pty
import re
import resource
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time
from pathlib import Path

BOARD_FILES = ("users.dat", "kesdol.cfg")
TERMINAL_ROWS, TERMINAL_COLUMNS = 25, 80
# The largest board that can be tabled: 2339 whole records and a partial one of 127 bytes make a
# user file of 598,911 bytes, one byte short of the length whose record count rounds to 2340.
LARGEST_USERS, LARGEST_PARTIAL = 2339, 127
MODES = ("pipe", "pty")
FLOOR, DURABLE_FLOOR = "floor", "durable floor"


def variant(text):
    name, separator, binary = text.partition("=")
    if not separator or not name or not binary:
        raise argparse.ArgumentTypeError(f"{text!r} is no NAME=KESDOL")
    if name in ("kesdol", FLOOR, DURABLE_FLOOR):
        raise argparse.ArgumentTypeError(f"{name!r} names a program the benchmark measures anyway")
    return name, Path(binary).resolve()


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=Path, required=True,
                        help="the release build with kesdol, kesdol_floor, kesdol_durable_floor "
                             "and kesdol_bench_board")
    parser.add_argument("--sizes", type=int, nargs="+", default=[100, 500, 1000, LARGEST_USERS],
                        help="users per board; the largest gets its partial record")
    parser.add_argument("--runs", type=int, default=11, help="timed runs per figure")
    parser.add_argument("--tool-runs", type=int, default=3,
                        help="runs under strace and under callgrind per figure")
    parser.add_argument("--variant", metavar="NAME=KESDOL", action="append", default=[],
                        type=variant, help="another kesdol binary measured in the same batch, "
                                           "beside the build's (bench/static_link.sh gives three)")
    parser.add_argument("--results", type=Path,
                        help="where boards, strace summaries, callgrind profiles and results.json "
                             "are kept (default: BUILD_DIR/bench-results)")
    return parser.parse_args()


class Board:
    """A board written by kesdol_bench_board, and what a run of it must leave behind."""

    def __init__(self, generator, directory, users):
        self.users = users
        self.directory = directory
        directory.mkdir(parents=True, exist_ok=True)
        partial = [str(LARGEST_PARTIAL)] if users == LARGEST_USERS else []
        subprocess.run([str(generator), str(directory), str(users)] + partial, check=True)
        settings = (directory / "kesdol.cfg").read_bytes().split(b"\r\n")
        self.bulletins = [settings[6].decode(), settings[7].decode()]
        self.work_files = []
        for line in (directory / "work_file_sizes.txt").read_text().splitlines():
            name, size = line.split()
            self.work_files.append((name, int(size)))

    def scratch(self):
        """A fresh directory holding the board's files, for one run."""
        directory = Path(tempfile.mkdtemp(prefix="kesdol-bench-"))
        for name in BOARD_FILES:
            shutil.copy(self.directory / name, directory / name)
        return directory

    def run_completed(self, directory):
        """True when a run left both bulletins and deleted every work file."""
        return (all((directory / name).is_file() for name in self.bulletins) and
                not any((directory / name).exists() for name, _ in self.work_files))


# Both modes start the program the same way, in a session of its own and with the same
# environment, so that neither pays more for its start than the other: Python starts it with vfork
# then, where a preexec_fn would make it fork and copy the harness (about 2 ms more a run).
ENVIRONMENT = dict(os.environ, TERM="xterm", LINES=str(TERMINAL_ROWS),
                   COLUMNS=str(TERMINAL_COLUMNS))


def start(argv, cwd, stdin, stdout, stderr):
    return subprocess.Popen(argv, cwd=cwd, stdin=stdin, stdout=stdout, stderr=stderr,
                            env=ENVIRONMENT, start_new_session=True)


def read_all(descriptor):
    """Every byte from `descriptor` until its other side is closed by every holder."""
    received = bytearray()
    while True:
        try:
            chunk = os.read(descriptor, 65536)
        except OSError:  # EIO: every holder of a terminal's other side has closed it
            break
        if not chunk:
            break
        received += chunk
    return bytes(received)


def run_on_pipe(argv, cwd):
    """Runs with standard output and error one pipe; gives (seconds, standard output)."""
    reading, writing = os.pipe()
    begin = time.perf_counter()
    process = start(argv, cwd, subprocess.DEVNULL, writing, writing)
    os.close(writing)
    received = read_all(reading)
    process.wait()
    elapsed = time.perf_counter() - begin
    os.close(reading)
    return elapsed, received


def run_on_pty(argv, cwd):
    """Runs with a pseudo-terminal of 80 x 25 as standard input, output and error, in the
    terminal's usual modes; gives (seconds, bytes the terminal got)."""
    master, slave = pty.openpty()
    window = struct.pack("HHHH", TERMINAL_ROWS, TERMINAL_COLUMNS, 0, 0)
    fcntl.ioctl(slave, termios.TIOCSWINSZ, window)
    begin = time.perf_counter()
    process = start(argv, cwd, slave, slave, slave)
    os.close(slave)
    received = read_all(master)
    process.wait()
    elapsed = time.perf_counter() - begin
    os.close(master)
    return elapsed, received


def run(argv, cwd, mode):
    return run_on_pipe(argv, cwd) if mode == "pipe" else run_on_pty(argv, cwd)


def children_cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def strace_calls(summary):
    """The number of system calls in the total line of strace -c."""
    for line in summary.splitlines():
        fields = line.split()
        if fields and fields[-1] == "total":
            return int(fields[3])
    raise ValueError("strace summary without a total line")


def callgrind_instructions(profile):
    match = re.search(r"^(?:totals|summary): (\d+)", profile, re.MULTILINE)
    if not match:
        raise ValueError("callgrind profile without totals")
    return int(match.group(1))


def wall_and_instructions(argv, cwd, runs):
    """The median wall time of `runs` runs of `argv` in `cwd`, standard output and error to
    /dev/null, and the instructions callgrind counts in one more: for the scripts that measure a
    run with options (templates.py, history.py)."""
    walls = []
    for _ in range(runs):
        begin = time.perf_counter()
        subprocess.run(argv, cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        walls.append(time.perf_counter() - begin)
    profile = Path(cwd) / "callgrind.out"
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={profile}"] + argv,
                   cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    instructions = callgrind_instructions(profile.read_text(errors="replace"))
    profile.unlink()
    return statistics.median(walls), instructions


def measure(programs, board, arguments, keep):
    """The medians of every figure of each program (a name and its argv) on one board, both
    modes. The timed runs of the programs take turns, so that a change in the machine's load
    weighs on each of them alike; the last strace summary and callgrind profile of each program
    and mode are kept as NAME-MODE.strace and .callgrind (blanks in the name made "_")."""
    figures = {name: {"completed": True} for name, _ in programs}
    for mode in MODES:
        samples = {name: ([], [], []) for name, _ in programs}
        for _ in range(arguments.runs):
            for name, argv in programs:
                directory = board.scratch()
                cpu_before = children_cpu_seconds()  # every earlier child has been waited for
                elapsed, output = run(argv, directory, mode)
                times, cpu_times, sizes = samples[name]
                cpu_times.append(children_cpu_seconds() - cpu_before)
                figures[name]["completed"] &= board.run_completed(directory)
                times.append(elapsed)
                sizes.append(len(output))
                shutil.rmtree(directory)
        for name, (times, cpu_times, sizes) in samples.items():
            figures[name][f"wall_{mode}_ms"] = statistics.median(times) * 1000
            figures[name][f"cpu_{mode}_ms"] = statistics.median(cpu_times) * 1000
            figures[name][f"output_{mode}_bytes"] = statistics.median(sizes)

        for name, argv in programs:
            calls, instructions = [], []
            stem = f"{name.replace(' ', '_')}-{mode}"
            for _ in range(arguments.tool_runs):
                directory = board.scratch()
                summary = keep / f"{stem}.strace"
                run(["strace", "-c", "-f", "-o", str(summary)] + argv, directory, mode)
                calls.append(strace_calls(summary.read_text()))
                shutil.rmtree(directory)

                directory = board.scratch()
                profile = keep / f"{stem}.callgrind"
                run(["valgrind", "--tool=callgrind", "-q", f"--log-file={profile}.log",
                     f"--callgrind-out-file={profile}"] + argv, directory, mode)
                instructions.append(callgrind_instructions(profile.read_text()))
                shutil.rmtree(directory)
            figures[name][f"syscalls_{mode}"] = statistics.median(calls)
            figures[name][f"instructions_{mode}"] = statistics.median(instructions)
    return figures


def floor_argv(floor, board, console_bytes, bulletin_sizes):
    argv = [str(floor), "users.dat", str(console_bytes)]
    for name, size in zip(board.bulletins, bulletin_sizes):
        argv += ["keep", name, str(size)]
    for name, size in board.work_files:
        argv += ["work", name, str(size)]
    return argv


def reference_run(kesdol, board):
    """One run of kesdol on a pipe, for the sizes the floor writes: the final screen it prints and
    the bulletins it leaves (none yet if its run stops early)."""
    directory = board.scratch()
    _, output = run_on_pipe([str(kesdol)], directory)
    sizes = [(directory / name).stat().st_size if (directory / name).is_file() else 0
             for name in board.bulletins]
    shutil.rmtree(directory)
    return len(output), sizes


COLUMNS = [
    ("wall, pipe (ms)", "wall_pipe_ms", "{:.1f}"),
    ("wall, pty (ms)", "wall_pty_ms", "{:.1f}"),
    ("CPU, pipe (ms)", "cpu_pipe_ms", "{:.1f}"),
    ("CPU, pty (ms)", "cpu_pty_ms", "{:.1f}"),
    ("bytes to terminal", "output_pty_bytes", "{:,.0f}"),
    ("syscalls, pipe", "syscalls_pipe", "{:,.0f}"),
    ("syscalls, pty", "syscalls_pty", "{:,.0f}"),
    ("instructions, pipe", "instructions_pipe", "{:,.0f}"),
    ("instructions, pty", "instructions_pty", "{:,.0f}"),
]


def print_table(results, variants):
    print("| users | program | complete run | " + " | ".join(c[0] for c in COLUMNS) + " |")
    print("|---|---|---|" + "---:|" * len(COLUMNS))

    def row(users, name, figures):
        cells = [fmt.format(figures[key]) for _, key, fmt in COLUMNS]
        completed = "yes" if figures["completed"] else "no"
        print(f"| {users} | {name} | {completed} | " + " | ".join(cells) + " |")

    def ratio_row(users, name, figures, base):
        ratios = [f"{figures[key] / base[key]:.2f}x" if base[key] else "-"
                  for _, key, _ in COLUMNS]
        print(f"| {users} | {name} | | " + " | ".join(ratios) + " |")

    for result in results:
        users, programs = result["users"], result["programs"]
        for name in ("kesdol", FLOOR, DURABLE_FLOOR):
            row(users, name, programs[name])
        ratio_row(users, f"kesdol / {FLOOR}", programs["kesdol"], programs[FLOOR])
        ratio_row(users, f"kesdol / {DURABLE_FLOOR}", programs["kesdol"], programs[DURABLE_FLOOR])
        for name in variants:
            row(users, name, programs[name])
            ratio_row(users, f"{name} / kesdol", programs[name], programs["kesdol"])


def print_growth(results):
    """How kesdol's cost above the floor grows with the users: the exponent k in cost ~ users^k
    between each pair of neighbouring sizes (1 linear, 2 quadratic)."""
    print()
    print("| users | instructions above floor | per user | CPU above floor, pipe (ms) "
          "| exponent of instructions | exponent of CPU time |")
    print("|---:|---:|---:|---:|---:|---:|")
    previous = None
    for result in results:
        users = result["users"]
        kesdol, floor = result["programs"]["kesdol"], result["programs"][FLOOR]
        extra = (kesdol["instructions_pipe"] - floor["instructions_pipe"],
                 kesdol["cpu_pipe_ms"] - floor["cpu_pipe_ms"])
        exponents = ["", ""]
        if previous:
            for k in range(2):
                if extra[k] > 0 and previous[1][k] > 0:
                    exponent = math.log(extra[k] / previous[1][k]) / math.log(users / previous[0])
                    exponents[k] = f"{exponent:.2f}"
        print(f"| {users} | {extra[0]:,.0f} | {extra[0] / users:,.0f} | {extra[1]:.1f} | "
              f"{exponents[0]} | {exponents[1]} |")
        previous = (users, extra)


# The targets for the largest board, on a pipe: the name, the limit, its format, and how the figure
# is made from the results by board size and program (a KeyError where a board it needs was not
# measured).
PER_USER_FROM = 1000
TARGETS = [
    ("instructions, pipe", 5_000_000, "{:,.0f}",
     lambda boards, name: boards[LARGEST_USERS][name]["instructions_pipe"]),
    ("system calls, pipe", 170, "{:,.0f}",
     lambda boards, name: boards[LARGEST_USERS][name]["syscalls_pipe"]),
    (f"instructions a user from {PER_USER_FROM} users on, pipe", 1_500, "{:,.0f}",
     lambda boards, name: (boards[LARGEST_USERS][name]["instructions_pipe"] -
                           boards[PER_USER_FROM][name]["instructions_pipe"]) /
     (LARGEST_USERS - PER_USER_FROM)),
    (f"wall, pipe, against {FLOOR}", 1.5, "{:.2f}x",
     lambda boards, name: boards[LARGEST_USERS][name]["wall_pipe_ms"] /
     boards[LARGEST_USERS][FLOOR]["wall_pipe_ms"]),
    (f"wall, pipe, against {DURABLE_FLOOR}", 1.15, "{:.2f}x",
     lambda boards, name: boards[LARGEST_USERS][name]["wall_pipe_ms"] /
     boards[LARGEST_USERS][DURABLE_FLOOR]["wall_pipe_ms"]),
]


def print_targets(results, variants):
    """Each target, met or missed, for kesdol and every variant; the wall times' ratios are
    those of one batch, where the programs took turns."""
    boards = {result["users"]: result["programs"] for result in results}
    names = ["kesdol"] + list(variants)
    print()
    print(f"| target, {LARGEST_USERS} users | at most | " + " | ".join(names) + " |")
    print("|---|---:|" + "---:|" * len(names))
    for what, limit, fmt, figure in TARGETS:
        cells = []
        for name in names:
            try:
                value = figure(boards, name)
            except KeyError:
                cells.append("not measured")
                continue
            cells.append(fmt.format(value) + (" met" if value <= limit else " missed"))
        print(f"| {what} | {fmt.format(limit)} | " + " | ".join(cells) + " |")


def source_revision():
    """The commit the build was made from, marked when the work tree had changes beyond it."""
    top = Path(__file__).resolve().parent.parent

    def git(*arguments):
        return subprocess.run(["git", "-C", str(top), *arguments],
                              capture_output=True, text=True).stdout.strip()
    revision = git("rev-parse", "--short", "HEAD") or "unknown"
    changed = git("status", "--porcelain", "--", "src")
    return revision + (" with uncommitted changes" if changed else "")


def machine_line():
    """The machine the figures were taken on, as one line: what the times depend on."""
    model = "unknown processor"
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    memory = os.sysconf("SC_PAGE_SIZE") * os.sysconf("SC_PHYS_PAGES") / 2**30
    compiler = subprocess.run(["g++", "--version"], capture_output=True, text=True).stdout
    load = ", ".join(f"{figure:.2f}" for figure in os.getloadavg())
    return (f"{model}, {os.cpu_count()} cores, {memory:.0f} GiB, Linux {os.uname().release}, "
            f"{compiler.splitlines()[0] if compiler else 'no g++'}, Python "
            f"{sys.version.split()[0]}, load {load}, {time.strftime('%Y-%m-%d')}")


def main():
    arguments = parse_arguments()
    for tool in ("strace", "valgrind"):
        if not shutil.which(tool):
            sys.exit(f"benchmark: {tool} is missing (bench/run.sh installs it)")
    variants = [name for name, _ in arguments.variant]
    if len(set(variants)) != len(variants):
        sys.exit("benchmark: two variants of the same name")
    build = arguments.build_dir.resolve()
    kesdol = build / "kesdol"
    floor = build / "bench" / "kesdol_floor"
    durable_floor = build / "bench" / "kesdol_durable_floor"
    generator = build / "bench" / "kesdol_bench_board"
    results_directory = (arguments.results or build / "bench-results").resolve()
    revision = source_revision()  # before the runs, which take a while: what was just built
    machine = machine_line()

    results = []
    for users in sorted(arguments.sizes):
        board = Board(generator, results_directory / "boards" / str(users), users)
        keep = results_directory / "profiles" / str(users)
        keep.mkdir(parents=True, exist_ok=True)
        console_bytes, bulletin_sizes = reference_run(kesdol, board)
        programs = [("kesdol", [str(kesdol)]),
                    (FLOOR, floor_argv(floor, board, console_bytes, bulletin_sizes)),
                    (DURABLE_FLOOR, floor_argv(durable_floor, board, console_bytes,
                                               bulletin_sizes))]
        programs += [(name, [str(binary)]) for name, binary in arguments.variant]
        print(f"measuring {users} users ...", file=sys.stderr, flush=True)
        results.append({
            "users": users,
            "user_file_bytes": (board.directory / "users.dat").stat().st_size,
            "programs": measure(programs, board, arguments, keep),
        })

    (results_directory / "results.json").write_text(json.dumps(results, indent=2) + "\n")
    print(f"kesdol from {revision}; medians of {arguments.runs} timed runs and "
          f"{arguments.tool_runs} runs under each tool")
    print(f"machine: {machine}")
    for name, binary in arguments.variant:
        print(f"{name}: {binary}")
    print()
    print_table(results, variants)
    print_growth(results)
    print_targets(results, variants)
    print(f"\nprofiles and strace summaries: {results_directory / 'profiles'}", file=sys.stderr)


if __name__ == "__main__":
    main()

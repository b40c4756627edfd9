#!/usr/bin/env python3
"""Measures kesdol-view on files of many pages, in each of its outputs, and prints the medians.

Each file is "@CLS@" repeated, a page for every five bytes (16 KB make 3,277 pages, 1 MB 209,716),
the most pages a file of its size can hold. Every output is timed in a fresh scratch directory:
the text to /dev/null, the terminal (a pseudo-terminal of 80 x 25, answered with q at the pause
at the file's end), --html and --png. For each it gives the wall time, the peak resident memory
of the process (as GNU time reports it: Python's own would be counted in a child it starts
itself) and the exponent k in time ~ size^k against the size before (1 linear, 2 quadratic). No
build of its own: point it at any kesdol-view.
"""

import argparse
import fcntl
import math
import os
import pty
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time
from pathlib import Path

PAGE = b"@CLS@"
PAUSE_PROMPT = b"Press any key to continue"
TERMINAL_ROWS, TERMINAL_COLUMNS = 25, 80
OUTPUTS = ("text", "terminal", "html", "png")
GNU_TIME = Path("/usr/bin/time")
ENVIRONMENT = dict(os.environ, TERM="xterm", LINES=str(TERMINAL_ROWS),
                   COLUMNS=str(TERMINAL_COLUMNS))


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--viewer", type=Path, default=Path("build/bench/kesdol-view"),
                        help="the kesdol-view to measure")
    parser.add_argument("--sizes", type=int, nargs="+", default=[16, 32, 64, 128, 256, 1024],
                        help="file sizes in KB, for the text, terminal and web page outputs")
    parser.add_argument("--png-sizes", type=int, nargs="+", default=[16, 32, 64],
                        help="file sizes in KB for --png, which writes a file for every page")
    parser.add_argument("--outputs", nargs="+", choices=OUTPUTS, default=list(OUTPUTS))
    parser.add_argument("--runs", type=int, default=3, help="timed runs per figure")
    parser.add_argument("--timeout", type=float, default=600,
                        help="seconds after which a run is ended and counted as not finished")
    return parser.parse_args()


def timed(argv, directory):
    """The command under GNU time, which writes the peak resident KB into the directory."""
    return [str(GNU_TIME), "-f", "%M", "-o", str(directory / "peak.txt")] + argv


def wait(process, directory, deadline):
    """Waits for the process until the deadline; gives (finished, peak resident KB)."""
    try:
        process.wait(max(deadline - time.perf_counter(), 0))
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, 9)
        process.wait()
        return False, 0
    peak = (directory / "peak.txt").read_text().split()[-1]
    return process.returncode == 0, int(peak)


def run_plain(argv, directory, timeout):
    """A run with standard output /dev/null: the text output, or a file output that prints the
    names it writes."""
    begin = time.perf_counter()
    process = subprocess.Popen(timed(argv, directory), cwd=directory, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=ENVIRONMENT, start_new_session=True)
    finished, peak = wait(process, directory, begin + timeout)
    return time.perf_counter() - begin, peak, finished


def run_on_terminal(argv, directory, timeout):
    """A run on a pseudo-terminal of 80 x 25, q typed once the prompt at the end stands."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", TERMINAL_ROWS, TERMINAL_COLUMNS,
                                                       0, 0))
    begin = time.perf_counter()
    process = subprocess.Popen(timed(argv, directory), cwd=directory, stdin=slave, stdout=slave,
                               stderr=slave, env=ENVIRONMENT, start_new_session=True)
    os.close(slave)
    deadline = begin + timeout
    tail = b""
    answered = False
    os.set_blocking(master, False)
    while time.perf_counter() < deadline:
        try:
            chunk = os.read(master, 65536)
        except BlockingIOError:
            if process.poll() is not None:
                break
            time.sleep(0.001)
            continue
        except OSError:  # EIO: the viewer has ended and closed the terminal
            break
        if not chunk:
            break
        tail = (tail + chunk)[-len(PAUSE_PROMPT):]
        # Only the pause at the file's end shows the prompt; a key typed before it is discarded.
        if not answered and tail == PAUSE_PROMPT:
            os.write(master, b"q")
            answered = True
    finished, peak = wait(process, directory, deadline)
    os.close(master)
    return time.perf_counter() - begin, peak, finished and answered


def measure(viewer, output, bulletin, arguments):
    """The median wall time, the largest peak memory and whether every run finished."""
    times, peaks, finished = [], [], True
    for _ in range(arguments.runs):
        directory = Path(tempfile.mkdtemp(prefix="kesdol-view-bench-"))
        if output == "text":
            figures = run_plain([str(viewer), str(bulletin)], directory, arguments.timeout)
        elif output == "terminal":
            figures = run_on_terminal([str(viewer), str(bulletin)], directory, arguments.timeout)
        elif output == "html":
            figures = run_plain([str(viewer), "--html", "top.html", str(bulletin)], directory,
                                arguments.timeout)
        else:
            figures = run_plain([str(viewer), "--png", "top", str(bulletin)], directory,
                                arguments.timeout)
        shutil.rmtree(directory)
        times.append(figures[0])
        peaks.append(figures[1])
        finished &= figures[2]
        if not figures[2]:
            break  # a run that did not finish will not on the next try either
    return statistics.median(times), max(peaks), finished


def main():
    arguments = parse_arguments()
    viewer = arguments.viewer.resolve()
    if not GNU_TIME.is_file():
        sys.exit(f"view_pages: {GNU_TIME} is missing (apt-get install time)")
    if not viewer.is_file():
        sys.exit(f"view_pages: {viewer} is missing (cmake --build --preset bench --target "
                 "kesdol-view builds it)")
    files = Path(tempfile.mkdtemp(prefix="kesdol-view-pages-"))
    print(f"{viewer}; medians of {arguments.runs} runs, load "
          f"{', '.join(f'{figure:.2f}' for figure in os.getloadavg())}, "
          f"{time.strftime('%Y-%m-%d')}\n")
    print("| output | size (KB) | pages | wall (s) | peak memory (MB) | exponent of time |")
    print("|---|---:|---:|---:|---:|---:|")
    for output in arguments.outputs:
        previous = None
        for size in arguments.png_sizes if output == "png" else arguments.sizes:
            pages = size * 1024 // len(PAGE)
            bulletin = files / f"pages-{size}.txt"
            bulletin.write_bytes(PAGE * pages)
            print(f"measuring {output}, {size} KB ...", file=sys.stderr, flush=True)
            elapsed, peak, finished = measure(viewer, output, bulletin, arguments)
            exponent = ""
            if previous and finished:
                exponent = f"{math.log(elapsed / previous[1]) / math.log(size / previous[0]):.2f}"
            shown = f"{elapsed:.2f}" if finished else f"over {arguments.timeout:.0f}"
            print(f"| {output} | {size} | {pages + 1:,} | {shown} | {peak / 1024:.1f} | "
                  f"{exponent} |", flush=True)
            previous = (size, elapsed) if finished else None
            if not finished:
                break  # a larger file takes longer still
    shutil.rmtree(files)


if __name__ == "__main__":
    main()

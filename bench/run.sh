#!/usr/bin/env bash
# The benchmark of kesdol against its floors: installs the Debian packages it needs when any is
# missing, builds the bench preset (a release build with the benchmark's programs) and prints the
# table of medians. Arguments go to bench/benchmark.py (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/install-packages build viewer tests bench
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset bench >&2
cmake --build --preset bench \
  --target kesdol kesdol_floor kesdol_durable_floor kesdol_bench_board >&2
exec python3 bench/benchmark.py --build-dir build/bench "$@"

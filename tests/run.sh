#!/usr/bin/env bash
# The README's test command: installs the Debian packages that building kesdol and running its
# tests need when any is missing (as root; as anyone else it names them and stops), then builds
# the default preset and runs every test with as many jobs as the machine has processors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash .ci/install-packages build viewer tests package
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
exec cmake --workflow --preset test

#!/usr/bin/env bash
# The README's test command: installs the Debian packages that building kesdol and running its
# tests need when any is missing (as root; as anyone else it names them and stops), then builds
# kesdol.exe with the windows preset and runs its tests under Wine, and builds the default preset
# and runs every test, those comparing kesdol.exe's runs with kesdol's among them, with as many
# jobs as the machine has processors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash .ci/install-packages build viewer tests package browser windows
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
cmake --workflow --preset windows
# kesdol.exe is built now, where the test preset's comparisons with kesdol look for it.
exec cmake --workflow --preset test

#!/usr/bin/env bash
# The benchmark of kesdol against its floor: installs the Debian packages it needs when any is
# missing, builds the release preset and prints the table of medians. Arguments go to
# bench/benchmark.py (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ libgtest-dev libgmock-dev libvterm-dev pkg-config strace valgrind)
command -v python3 >/dev/null || packages+=(python3)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
fi

cmake --preset release >&2
cmake --build --preset release --target kesdol kesdol_floor kesdol_bench_board >&2
exec python3 bench/benchmark.py --build-dir build/release "$@"

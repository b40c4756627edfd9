#!/usr/bin/env bash
# Fuzzes one target for a while: fuzz/run.sh TARGET SECONDS [libFuzzer options...]
# TARGET is a name under fuzz/corpus/ (read_text, whole_run, ...), or "all" for every target in
# turn. The target starts from its committed seeds, and what it learns is kept between runs in
# build/fuzz/corpus/TARGET. A finding (a crash, a broken property, a leak, a hang) is saved in
# build/fuzz/findings/TARGET and makes the script fail; rerun it with
# build/fuzz/fuzz/TARGET_fuzzer FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh TARGET|all SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

# The compiler: $KESDOL_FUZZ_CXX, else clang++, else the newest versioned clang++-N found (CI
# installs clang-14, which brings only clang++-14).
compiler=${KESDOL_FUZZ_CXX:-$(command -v clang++ || compgen -c clang++- | sort -V | tail -n 1)}
if [ -z "$compiler" ]; then
  echo "fuzz/run.sh: no clang++ found: bash .ci/install-packages fuzz" >&2
  exit 1
fi
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset fuzz -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build --preset fuzz >/dev/null

if [ "$target" = all ]; then
  targets=$(ls "$root/fuzz/corpus")
else
  targets=$target
fi
for name in $targets; do
  work=$root/build/fuzz/corpus/$name
  findings=$root/build/fuzz/findings/$name
  mkdir -p "$work" "$findings"
  echo "fuzzing $name for ${seconds}s"
  options=()
  if [ -f "$root/fuzz/$name.dict" ]; then options+=(-dict="$root/fuzz/$name.dict"); fi
  # The targets work in a scratch directory of their own, so every path given is absolute.
  "$root/build/fuzz/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${options[@]}" "$@" "$work" \
    "$root/fuzz/corpus/$name" \
    2>"$findings/last-run.log" || {
    tail -n 60 "$findings/last-run.log" >&2
    echo "fuzz/run.sh: $name has a finding in $findings" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$findings/last-run.log" | sed "s/^/$name /"
done

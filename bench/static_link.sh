#!/usr/bin/env bash
# What linking kesdol statically would change: builds kesdol three more ways, each in a build
# folder of its own beside the bench preset's (nothing the presets or the packages build changes),
# and has bench/run.sh measure them in one batch beside the dynamic kesdol that the packages ship:
#   static          -static: no loader, no shared library; the executable is no longer
#                   position-independent (the -pie of the hardening is overridden)
#   static-pie      -static-pie: no shared library, still position-independent
#   static-runtime  -static-libstdc++ -static-libgcc: libc still shared, the C++ runtime linked in
# Arguments go to bench/benchmark.py, e.g. --sizes 2339.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/install-packages build
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
variants=()
for link in "static:-static" "static-pie:-static-pie" \
  "static-runtime:-static-libstdc++ -static-libgcc"; do
  name=${link%%:*}
  cmake --preset bench -B "build/bench-$name" -DCMAKE_EXE_LINKER_FLAGS="${link#*:}" >&2
  cmake --build "build/bench-$name" --target kesdol >&2
  variants+=(--variant "$name=build/bench-$name/kesdol")
done
exec bash bench/run.sh "${variants[@]}" "$@"

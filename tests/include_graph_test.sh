#!/bin/bash
# The include graph of src/: each room includes only from itself and the rooms beneath it, and
# within a room no part (a header with its sources, of either platform) includes another that
# comes back to it, directly or around a circle. Prints each include that breaks the order and
# each circle, and fails on any.
set -euo pipefail
src=${1:?usage: include_graph_test.sh SRC_DIR}

# The rooms from the bottom up: the platform, the text rules, the run's shared words, then the
# phases in the order of the run. kesdol-view stands beside the phases, on the lowest three.
order=(platform text board configuration console extract rank bulletins history outputs run)
declare -A uses
beneath=""
for room in "${order[@]}"; do
  beneath+=" $room"
  uses[$room]="$beneath "
done
uses[view]=" platform text board view "

broken=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for room in "${!uses[@]}"; do
  for file in "$src/$room"/*.h "$src/$room"/*.cc; do
    [[ -e $file ]] || continue
    name=${file##*/}
    part=${name%.*}
    part=${part%_test}
    part=${part%-posix}
    part=${part%-win32}
    while read -r included; do
      to=${included%%/*}
      [[ -d $src/$to ]] || continue # testing/ and the system's headers are no rooms
      if [[ ${uses[$to]+set} != set || ${uses[$room]} != *" $to "* ]]; then
        echo "src/$room/$name includes $included: $room may not use $to"
        broken=1
      elif [[ $to == "$room" && $name != *_test.cc ]]; then
        to_part=${included#*/}
        to_part=${to_part%.h}
        [[ $to_part == "$part" ]] || echo "$room/$part $room/$to_part" >>"$edges"
      fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  done
done

sort -u -o "$edges" "$edges"
if ! circle=$(tsort "$edges" 2>&1 >/dev/null) || [[ -n $circle ]]; then
  echo "a circle of includes among these parts:"
  sed -n 's/^tsort: \([a-z]*\/[a-z_]*\)$/  \1/p' <<<"$circle" | sort -u
  broken=1
fi
exit $broken

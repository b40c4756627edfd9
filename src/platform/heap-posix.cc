#include <malloc.h>

#include "platform/heap.h"

namespace kesdol {

void KeepHeapThroughTheRun() {
#ifdef __GLIBC__
  // The heap grows 2 MiB at a time and shrinks only past 8 MiB free; blocks up to 1 MiB (the user
  // file's records, 599 KB at most) come from it rather than from a mapping of their own.
  mallopt(M_TOP_PAD, 2 << 20);
  mallopt(M_TRIM_THRESHOLD, 8 << 20);
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace kesdol

#ifndef KESDOL_PLATFORM_HEAP_H_
#define KESDOL_PLATFORM_HEAP_H_

namespace kesdol {

// Has the C library keep the memory a run frees for its next phase, rather than give it back to
// the system and ask for it again: a run makes and frees a few hundred KiB phase by phase (the
// work files' buffers), each giving back and taking again a system call.
void KeepHeapThroughTheRun();

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_HEAP_H_

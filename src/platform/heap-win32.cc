#include "platform/heap.h"

namespace kesdol {

// The Windows heap keeps what is freed without being asked.
void KeepHeapThroughTheRun() {}

}  // namespace kesdol

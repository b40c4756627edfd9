// hold_run_lock.exe: takes the run lock of the current directory, as a run of kesdol.exe takes
// it, says "held" on standard output, and keeps it until standard input ends. For the tests of
// the lock under Wine, which start it, run kesdol.exe beside it, and end it.
#include <cstdio>

#include "platform/descriptor.h"
#include "platform/run_error.h"
#include "platform/run_lock.h"

int main() {
  kesdol::RunLock lock;
  try {
    lock.Take();
  } catch (const kesdol::RunError& error) {
    std::fprintf(stderr, "hold_run_lock: %s\n", error.what());
    return 1;
  }
  kesdol::WriteAll(kesdol::StandardOutput(), "held\n");
  char byte;
  while (std::fread(&byte, 1, 1, stdin) == 1) {
  }
  return 0;
}

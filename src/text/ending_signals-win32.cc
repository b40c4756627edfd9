#include <windows.h>

#include "text/ending_signals.h"
#include "text/replacement.h"

namespace kesdol {

namespace {

RestoreAtSignal volatile restore_at_signal = nullptr;

// Taken by the handler and never given back, as the process ends on it; whoever holds the ending
// signals holds it meanwhile. Once the handler has it, the program stops at its next holding.
std::recursive_mutex& HandlerLock() {
  static std::recursive_mutex lock;
  return lock;
}

BOOL WINAPI EndByControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  HandlerLock().lock();
  if (restore_at_signal != nullptr) restore_at_signal();
  Replacement::RemoveAllPending();
  // As the system's own handler ends a program on Ctrl-C. Terminated rather than exited: the
  // main thread may be stopped anywhere, holding a lock the runtime's exit would wait for.
  ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

}  // namespace

void EndOnSignals(RestoreAtSignal restore) {
  restore_at_signal = restore;
  // A console that ignores Ctrl-C (a program started so) goes on ignoring it: the system does not
  // pass it to the handler then.
  ::SetConsoleCtrlHandler(EndByControl, TRUE);
}

EndingSignalsHeld::EndingSignalsHeld() : held_(HandlerLock()) {}

EndingSignalsHeld::~EndingSignalsHeld() = default;

}  // namespace kesdol

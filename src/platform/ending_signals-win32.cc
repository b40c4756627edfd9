#include <windows.h>

#include "platform/ending_signals.h"
#include "platform/ending_signals_held.h"
#include "platform/replacement.h"

namespace kesdol {

namespace {

RestoreAtSignal volatile restore_at_signal = nullptr;

BOOL WINAPI EndByControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  EndingSignalsLock().lock();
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

}  // namespace kesdol

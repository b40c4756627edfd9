#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/run_lock.h"
#include "platform/windows_api.h"

namespace kesdol {

void RunLock::GiveUp::operator()(void* mutex) const {
  // Fails, changing nothing, while the mutex is another run's.
  ::ReleaseMutex(mutex);
  ::CloseHandle(mutex);
}

void RunLock::Take() {
  const SystemResult<FileIdentity> directory = IdentifyFile(".");
  if (!directory) ThrowSystemError("cannot open", "the current directory", directory);
  // In the global namespace, so that the board's event, run as a service, and a sysop at the
  // console meet on the same mutex.
  wchar_t name[64];
  std::swprintf(name, std::size(name), L"Global\\kesdol-run-%llx-%llx",
                static_cast<unsigned long long>(directory->volume),
                static_cast<unsigned long long>(directory->index));
  hold_.reset(::CreateMutexW(nullptr, FALSE, name));
  if (hold_ == nullptr) {
    ThrowSystemError("cannot lock", "the current directory", ErrorFromLastError());
  }
  // An abandoned mutex was held by a run that ended without giving it up: it is ours now.
  const DWORD waited = ::WaitForSingleObject(hold_.get(), 0);
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return;
  if (waited == WAIT_TIMEOUT) throw RunError(kRunLockHeld);
  ThrowSystemError("cannot lock", "the current directory", ErrorFromLastError());
}

}  // namespace kesdol

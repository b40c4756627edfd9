#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <ntsecapi.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

#include "platform/descriptor.h"
#include "platform/ending_signals_held.h"
#include "platform/file_system.h"
#include "platform/replacement.h"
#include "platform/run_error.h"
#include "platform/windows_api.h"
#include "platform/windows_file_name.h"

namespace kesdol {

namespace {

// Names tried before a temporary file that cannot be made unique counts as a failure.
constexpr int kMostTries = 100;
// How long a bulletin that another program has open (a node showing it to a caller) is waited
// for, and how often its replacement is tried meanwhile.
constexpr std::chrono::seconds kInUseWait{30};
constexpr std::chrono::milliseconds kInUseRetry{250};

// One owner for a search of a directory: it ends the search (FindClose) when it goes.
struct EndSearch {
  using pointer = HANDLE;
  void operator()(HANDLE search) const { ::FindClose(search); }
};
using FindHandle = std::unique_ptr<void, EndSearch>;

// Starts the search for `pattern` with its first match in `found`; none when nothing matches or
// the directory cannot be searched.
FindHandle FindFirst(const std::string& pattern, WIN32_FIND_DATAW& found) {
  const HANDLE search = ::FindFirstFileW(WidePath(pattern).c_str(), &found);
  return FindHandle(search == INVALID_HANDLE_VALUE ? nullptr : search);
}

// Removes the temporary files that replacements ended before their end (a power loss, the task
// manager) left in the directory `directory_part` names: plain files with a temporary file's
// name that nothing holds open, as a live replacement holds its own. What cannot be looked at or
// removed is left; the replacement goes on without it.
void RemoveLeftovers(std::string_view directory_part) {
  WIN32_FIND_DATAW found;
  const FindHandle matches = FindFirst(std::string(directory_part) + ".kesdol-*", found);
  if (matches == nullptr) return;
  do {
    const std::string name = OemPath(found.cFileName);
    if (!IsTemporaryFileName(name) ||
        (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
      continue;
    }
    const std::string path = std::string(directory_part) + name;
    // Opened sharing nothing, which fails while any other handle is open on it.
    if (Descriptor(::CreateFileW(WidePath(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr))) {
      RemoveFile(path);
    }
  } while (::FindNextFileW(matches.get(), &found));
}

// Whether the rename over `target` failed with `error` because another program has the target
// open. Windows tells of it as access denied, as of a target the run may not replace; but one
// in use cannot be opened alone, and one that opens alone now has been closed since.
bool InUse(const std::wstring& target, DWORD error) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  if (error != ERROR_ACCESS_DENIED) return false;
  const Descriptor alone(
      ::CreateFileW(target.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  return alone || ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// The path of the file that `path` leads to, through any links, as the file system spells it;
// `name` is the file as reasons name it.
std::string FinalTarget(std::string_view path, std::string_view name) {
  // A name that is no file's is refused here, before the device it names is ever opened.
  if (const int error = WindowsNameError(WidePath(path)); error != 0) {
    ThrowSystemError("cannot create", name, error);
  }
  // Opened through its links, if any, for the path of the file it is.
  const Descriptor file(::CreateFileW(WidePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return std::string(path);  // nothing there, or a link to nothing: replaced itself
  const std::wstring final = FinalPath(file.get());
  if (final.empty()) return std::string(path);
  // "\\?\C:\BBS\TOP.BBS" names the file as the file system spells it. A path that spells it so
  // is kept as the sysop gave it; another (a link, or the name in other capitals, which would
  // rename the file) gives way to it, where the OEM code page can spell it.
  constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";
  const std::wstring_view named = std::wstring_view(final).substr(
      final.starts_with(kLongPathPrefix) ? kLongPathPrefix.size() : 0);
  if (named == FullPath(path)) return std::string(path);
  std::string target = OemPath(final);
  return WidePath(target) == final ? target : std::string(path);
}

// Gives the file at `temporary` the access list (DACL) of the file at `target`, as the rename
// alone would not: the new file would get its folder's, and a bulletin the sysop kept from some
// accounts would be open to them. The list is set as it stands, its inherited entries and its
// protection with it, so that the replacement is open to the same accounts as the old file. A
// list the run may not set is passed over, as the owner is on POSIX.
void CopyAccessList(const std::wstring& target, const std::wstring& temporary) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return;
  }
  ::SetFileSecurityW(temporary.c_str(), DACL_SECURITY_INFORMATION, descriptor);
  ::LocalFree(descriptor);
}

// What a replacement of `path` writes: the file it leads to, and what stands there now (a device
// such as NUL is written directly). A file the sysop made read-only is refused: replacing it would
// get past that, as writing it would not.
struct Target {
  std::string path;
  FileKind kind;
};

Target FindTarget(std::string_view path, const std::string& name) {
  Target target{FinalTarget(path, name), FileKind::kNone};
  target.kind = StatusAt(target.path).kind;
  if (target.kind != FileKind::kNone && target.kind != FileKind::kRegular) return target;
  const DWORD attributes = ::GetFileAttributesW(WidePath(target.path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    ThrowSystemError("cannot create", name, EACCES);
  }
  return target;
}

}  // namespace

ClearedFolders::ClearedFolders(const RunLock&) {}

void ClearedFolders::Clear(std::string_view directory) {
  if (std::find(cleared_.begin(), cleared_.end(), directory) != cleared_.end()) return;
  RemoveLeftovers(directory);
  cleared_.emplace_back(directory);
}

// From the system's random bytes (RtlGenRandom, of advapi32.dll, which the program
// imports, so that it is loaded as the program starts). std::random_device would load
// advapi32.dll at the first replacement, msvcrt's rand_s doing so, and a Ctrl-C while Wine
// loads a library can leave the program hung there, before the Ctrl-C handler ever runs.
std::uint32_t TemporaryNameSeed() {
  std::uint32_t seed;
  if (!::RtlGenRandom(&seed, sizeof seed)) seed = ::GetTickCount() ^ ::GetCurrentProcessId();
  return seed;
}

ReplacementPlan PlanReplacement(std::string_view name, std::string_view path) {
  const std::string named(name);
  Target target = FindTarget(path, named);
  if (target.kind != FileKind::kNone && target.kind != FileKind::kRegular) {
    return {std::move(target.path), "written directly, a device"};
  }
  const std::string_view directory = DirectoryPart(target.path);
  if (StatusAt(directory.empty() ? std::string_view(".") : directory).kind !=
      FileKind::kDirectory) {
    ThrowSystemError("cannot create", named, ENOENT);
  }
  return {std::move(target.path), target.kind == FileKind::kRegular ? "replaced whole" : "made"};
}

Replacement::Replacement(std::string_view name, std::string_view path, ClearedFolders& folders)
    : name_(name) {
  Target target = FindTarget(path, name_);
  target_ = std::move(target.path);
  if (target.kind != FileKind::kNone && target.kind != FileKind::kRegular) {
    // A device such as NUL is written directly.
    file_ = OrThrow(OpenFile(target_, Opening::kWrite), "cannot create", name_).file;
    direct_ = true;
    return;
  }
  const std::string_view directory = DirectoryPart(target_);
  folders.Clear(directory);
  for (int tries = 1;; ++tries) {
    const EndingSignalsHeld held;
    temporary_ = std::string(directory) + TemporaryFileName();
    const std::wstring wide = WidePath(temporary_);
    file_ =
        Descriptor(::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file_) {
      List();
      return;
    }
    const int error = ErrorFromLastError();
    if (error != EEXIST || tries == kMostTries) ThrowSystemError("cannot create", name_, error);
  }
}

void Replacement::RemoveTemporaryFile() const { RemoveFile(temporary_); }

void Replacement::Commit() {
  const std::wstring temporary = WidePath(temporary_);
  const std::wstring target = WidePath(target_);
  // One rename, which takes the old bulletin's place whole or not at all, through to the disk.
  // (ReplaceFileW would keep more of the old file, its permissions and creation time, but Wine's
  // is no single rename: it moves the old file aside and the new one in, and loses the
  // attributes.) The old file's access list and the attributes that the sysop may have set
  // (hidden, system, archive, not indexed) are given to the new file first; a read-only one never
  // gets here.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    CopyAccessList(target, temporary);
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if ((attributes & kKept) != 0 && !::SetFileAttributesW(temporary.c_str(), attributes & kKept)) {
      ThrowSystemError("cannot replace", name_, ErrorFromLastError());
    }
  }
  // A target that another program has open is tried again until it is closed or the wait is up.
  const auto give_up = std::chrono::steady_clock::now() + kInUseWait;
  for (;;) {
    DWORD error;
    {
      // Held across the rename and the unlisting: the Ctrl-C handler, which runs beside the
      // program on a thread of its own, then either removes the temporary file before the
      // rename, which then never comes, or finds the replacement committed.
      const EndingSignalsHeld held;
      if (::MoveFileExW(temporary.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Unlist();
        return;
      }
      error = ::GetLastError();
    }
    if (!InUse(target, error)) {
      ::SetLastError(error);
      ThrowSystemError("cannot replace", name_, ErrorFromLastError());
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      throw RunError("cannot replace " + name_ +
                     ": the file is in use by another program, still after " +
                     std::to_string(kInUseWait.count()) + " seconds; the old one is kept");
    }
    std::this_thread::sleep_for(kInUseRetry);
  }
}

}  // namespace kesdol

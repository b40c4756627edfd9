/*
 * Converts paths between the OEM code page and UTF-16, asks Windows for their full or final form,
 * and maps its last error to an errno value. FullPath builds on WidePath; the other functions
 * stand alone. The path functions throw no RunError for a failed call but fall back to the wide
 * path or an empty string.
 */
#include "platform/windows_api.h"

#include <cerrno>

#include "platform/run_error.h"

namespace kesdol {

std::wstring WidePath(std::string_view path) {
  // The conversion call treats a length of 0 as an error, so an empty path is answered here.
  if (path.empty()) return std::wstring();
  const int size = static_cast<int>(path.size());
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  // Every byte is a character of the OEM code page, so the conversion is one to one.
  const int length = ::MultiByteToWideChar(CP_OEMCP, 0, path.data(), size, wide.data(), size);
  // A failed conversion returns 0, which leaves the path empty.
  wide.resize(static_cast<std::size_t>(length));
  return wide;
}

std::string OemPath(std::wstring_view path) {
  if (path.empty()) return std::string();
  const int size = static_cast<int>(path.size());
  // Without a buffer the call only counts the bytes needed.
  const int length =
      ::WideCharToMultiByte(CP_OEMCP, 0, path.data(), size, nullptr, 0, nullptr, nullptr);
  std::string oem(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_OEMCP, 0, path.data(), size, oem.data(), length, nullptr, nullptr);
  return oem;
}

std::wstring FullPath(std::string_view path) {
  const std::wstring wide = WidePath(path);
  // The size asked for counts the closing null, but the length of a successful call does not:
  // "C:\BBS" gives 7 here and 6 below.
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // A length that does not fit means the path grew between the calls, as when the current
  // directory changed.
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  return full;
}

std::wstring FinalPath(HANDLE file) {
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(file, final.data(), MAX_PATH, 0);
  // Too small a buffer returns the size needed, null included, so one retry with that size
  // follows.
  if (length >= MAX_PATH) {
    final.resize(length);
    length = ::GetFinalPathNameByHandleW(file, final.data(), length, 0);
  }
  // Also catches a path that outgrew the second buffer.
  if (length == 0 || length >= final.size()) return std::wstring();
  final.resize(length);
  return final;
}

int ErrorFromLastError() {
  // Must be read straight after the failed call, before another Windows call replaces the error.
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_INVALID_NAME:
      return kNotAWindowsName;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kInUseByAnotherProgram;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANNOT_MAKE:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    default:
      return EIO;
  }
}

}  // namespace kesdol

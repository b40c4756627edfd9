/*
 * Lists and deletes a folder's files by putting each name after a stored path prefix. Open
 * prepares that prefix and checks that it leads to a directory; listing and removal then join
 * names to it without checking again. Paths are widened for each Windows call, and names found
 * come back as OEM bytes.
 */
#include <windows.h>

#include <memory>

#include "platform/folder.h"
#include "platform/windows_api.h"

namespace kesdol {

namespace {

// One owner for a search of a folder: it ends the search (FindClose) when it goes.
struct EndSearch {
  using pointer = HANDLE;
  void operator()(HANDLE search) const { ::FindClose(search); }
};
using FindHandle = std::unique_ptr<void, EndSearch>;

}  // namespace

SystemResult<Folder> Folder::Open(std::string_view path) {
  Folder folder;
  folder.path_ = std::string(path);
  // "history" becomes "history\", ready for a name; an empty path stays empty, since a lone
  // backslash would mean the drive's root.
  if (!folder.path_.empty() && folder.path_.back() != '\\' && folder.path_.back() != '/') {
    folder.path_.push_back('\\');
  }
  const DWORD attributes =
      ::GetFileAttributesW(WidePath(folder.path_.empty() ? "." : path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return SystemFailure(ErrorFromLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return SystemFailure(ENOTDIR);
  return {std::move(folder)};
}

std::vector<std::string> Folder::OwnFileNames() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const FindHandle search(::FindFirstFileW(WidePath(path_ + "*").c_str(), &found));
  // A failed search gives INVALID_HANDLE_VALUE, not null, so testing the pointer itself would miss
  // it.
  if (search.get() == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled in the first entry.
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
      names.push_back(OemPath(found.cFileName));
    }
  } while (::FindNextFileW(search.get(), &found));
  return names;
}

SystemResult<> Folder::Remove(std::string_view name) const {
  if (!::DeleteFileW(WidePath(path_ + std::string(name)).c_str())) {
    return SystemFailure(ErrorFromLastError());
  }
  return {};
}

SystemResult<std::string> CurrentFolder() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = ::GetCurrentDirectoryW(MAX_PATH + 1, path);
  if (length == 0 || length > MAX_PATH) return SystemFailure(ErrorFromLastError());
  return {OemPath(std::wstring_view(path, length))};
}

}  // namespace kesdol

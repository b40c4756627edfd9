#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/windows_api.h"
#include "platform/windows_file_name.h"

namespace kesdol {

namespace {

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The error of the last failure on `path`: EISDIR where Windows denies access to a directory, as
// POSIX tells of one.
int ErrorFor(const std::wstring& path) {
  const bool denied = ::GetLastError() == ERROR_ACCESS_DENIED;
  const int error = ErrorFromLastError();
  return denied && IsDirectory(path) ? EISDIR : error;
}

// An open handle on what `path` leads to (or, with `flags` FILE_FLAG_OPEN_REPARSE_POINT, on a link
// of Windows itself), for asking about it, or none.
Descriptor OpenForQuery(const std::wstring& path, DWORD flags = 0) {
  // Never a device's name: opening a port may wait on the line.
  if (WindowsNameError(path) != 0) return Descriptor();
  // Backup semantics open a directory as well as a file.
  return Descriptor(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
}

// What GetFileInformationByHandle tells of the open `file`.
SystemResult<BY_HANDLE_FILE_INFORMATION> Information(const Descriptor& file) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file.get(), &information)) {
    return SystemFailure(ErrorFromLastError());
  }
  return {information};
}

FileIdentity IdentityFrom(const BY_HANDLE_FILE_INFORMATION& information) {
  return {information.dwVolumeSerialNumber,
          std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
}

// The file at `path`, opened for asking about it, and what GetFileInformationByHandle tells.
SystemResult<BY_HANDLE_FILE_INFORMATION> InformationAt(const std::wstring& path, Descriptor& file) {
  if (const int error = WindowsNameError(path); error != 0) return SystemFailure(error);
  file = OpenForQuery(path);
  if (!file) return SystemFailure(ErrorFromLastError());
  return Information(file);
}

SystemResult<FileIdentity> IdentityOf(const std::wstring& path) {
  Descriptor file;
  SystemResult<BY_HANDLE_FILE_INFORMATION> information = InformationAt(path, file);
  if (!information) return FailureOf(std::move(information));
  return {IdentityFrom(*information)};
}

// Whether `path` leads to a file of another name or in another directory without being a link of
// Windows (a reparse point, which DeleteFileW removes itself): Wine shows a symbolic link of the
// machine below it to a Windows program so, as the file it leads to, and DeleteFileW would remove
// that file instead of the link.
bool LeadsElsewhere(std::string_view path) {
  const Descriptor file = OpenForQuery(WidePath(path), FILE_FLAG_OPEN_REPARSE_POINT);
  FILE_ATTRIBUTE_TAG_INFO tag;
  if (!file ||
      !::GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
      (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return false;
  }
  const std::wstring final = FinalPath(file.get());
  if (final.empty()) return false;
  // The final path is "\\?\" and backslashes; the given one is the sysop's spelling.
  const std::size_t final_name = final.rfind(L'\\') + 1;
  const std::string_view directory = DirectoryPart(path);
  const std::wstring name = WidePath(path.substr(directory.size()));
  if (::CompareStringOrdinal(name.data(), static_cast<int>(name.size()), final.data() + final_name,
                             static_cast<int>(final.size() - final_name), TRUE) != CSTR_EQUAL) {
    return true;
  }
  const SystemResult<FileIdentity> given =
      IdentityOf(directory.empty() ? L"." : WidePath(directory));
  const SystemResult<FileIdentity> found = IdentityOf(final.substr(0, final_name));
  if (!given || !found) return static_cast<bool>(given) != static_cast<bool>(found);
  return *given != *found;
}

// Deletes the read-only file at `path`, as POSIX removes a file whatever its mode: the attribute is
// cleared first and given back unless the file has gone (a file of other names keeps it). Never
// a link of Windows itself. False, with the last error set, when it cannot.
bool DeleteReadOnly(const std::wstring& path) {
  const Descriptor file(::CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION information;
  if (!file || !::GetFileInformationByHandle(file.get(), &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0 ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
          0) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // Zero attributes would leave them as they are.
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = information.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY;
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (!::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic)) return false;
  const bool deleted = ::DeleteFileW(path.c_str());
  const DWORD error = ::GetLastError();
  if (!deleted || information.nNumberOfLinks > 1) {
    basic.FileAttributes = information.dwFileAttributes;
    ::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic);
  }
  ::SetLastError(error);
  return deleted;
}

}  // namespace

SystemResult<OpenedFile> OpenFile(std::string_view path, Opening opening) {
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  // Backup semantics let a directory open for reading, so that the reading tells it is one.
  DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS;
  switch (opening) {
    case Opening::kRead:
      break;
    case Opening::kWrite:
      access = GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      flags = FILE_ATTRIBUTE_NORMAL;
      break;
    case Opening::kCreateNew:
      access = GENERIC_READ | GENERIC_WRITE;
      disposition = CREATE_NEW;
      flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
      break;
  }
  const std::wstring wide = WidePath(path);
  if (const int error = WindowsNameError(wide); error != 0) return SystemFailure(error);
  Descriptor file(
      ::CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr));
  if (!file) return SystemFailure(ErrorFor(wide));
  // A serial or parallel port whose line is held (by XOFF, or a printer off line) would hold a
  // write, and the run, for good: each write there ends after kDeviceStallSeconds with what the
  // port took, and one that it took nothing of fails (WriteSome). Other devices have no such
  // setting.
  COMMTIMEOUTS timeouts;
  if (opening == Opening::kWrite && ::GetFileType(file.get()) == FILE_TYPE_CHAR &&
      ::GetCommTimeouts(file.get(), &timeouts)) {
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = kDeviceStallSeconds * 1000;
    ::SetCommTimeouts(file.get(), &timeouts);
  }
  OpenedFile opened{std::move(file), {}};
  if (opening == Opening::kCreateNew) return {std::move(opened)};
  SystemResult<FileStatus> status = StatusOf(opened.file);
  if (!status) return FailureOf(std::move(status));
  opened.status = *status;
  return {std::move(opened)};
}

bool RunsAsRoot() { return false; }

SystemResult<FileStatus> StatusOf(const Descriptor& file) {
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return {FileStatus{FileKind::kOther, 0, 0, 0}};
  SystemResult<BY_HANDLE_FILE_INFORMATION> information = Information(file);
  if (!information) return FailureOf(std::move(information));
  const FileKind kind = (information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                            ? FileKind::kDirectory
                            : FileKind::kRegular;
  return {FileStatus{
      kind, std::uint64_t{information->nFileSizeHigh} << 32 | information->nFileSizeLow, 0, 0}};
}

FileStatus StatusAt(std::string_view path) {
  const Descriptor file = OpenForQuery(WidePath(path));
  return file ? StatusOf(file).value : FileStatus{};
}

SystemResult<FileIdentity> IdentifyFile(std::string_view path) {
  return IdentityOf(WidePath(path));
}

SystemResult<FoundFile> FindFile(std::string_view path) {
  Descriptor file;
  SystemResult<BY_HANDLE_FILE_INFORMATION> information = InformationAt(WidePath(path), file);
  if (!information) return FailureOf(std::move(information));
  // The final path is "\\?\" and backslashes, through every link; without it, the path's own.
  const std::wstring final = FinalPath(file.get());
  const std::string last = final.empty()
                               ? std::string(path.substr(DirectoryPart(path).size()))
                               : OemPath(std::wstring_view(final).substr(final.rfind(L'\\') + 1));
  return {FoundFile{IdentityFrom(*information), information->nNumberOfLinks, last}};
}

std::string_view DirectoryPart(std::string_view path) {
  std::size_t end = path.find_last_of("/\\");
  // "C:TOP.BBS" is a file of drive C's current directory.
  if (end == std::string_view::npos && path.size() >= 2 && path[1] == ':') end = 1;
  return end == std::string_view::npos ? std::string_view() : path.substr(0, end + 1);
}

SystemResult<> ChangeDirectory(std::string_view path) {
  const std::wstring wide = WidePath(path);
  if (const int error = WindowsNameError(wide); error != 0) return SystemFailure(error);
  if (!::SetCurrentDirectoryW(wide.c_str())) return SystemFailure(ErrorFromLastError());
  return {};
}

SystemResult<> RemoveFile(const std::string& path) {
  // Such a name is left alone, as a link to follow would be.
  if (LeadsElsewhere(path)) return SystemFailure(ELOOP);
  const std::wstring wide = WidePath(path);
  if (!::DeleteFileW(wide.c_str()) &&
      !(::GetLastError() == ERROR_ACCESS_DENIED && DeleteReadOnly(wide))) {
    return SystemFailure(ErrorFor(wide));
  }
  // A file that another program has open goes when that program closes it; till then its name
  // stands (Windows denies access to it), and no file can be made there.
  if (::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES ||
      ::GetLastError() == ERROR_ACCESS_DENIED) {
    return SystemFailure(kInUseByAnotherProgram);
  }
  return {};
}

SystemResult<> SyncFile(const Descriptor& file) {
  if (!::FlushFileBuffers(file.get())) return SystemFailure(ErrorFromLastError());
  return {};
}

}  // namespace kesdol

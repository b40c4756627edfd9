#ifndef KESDOL_PLATFORM_WINDOWS_API_H_
#define KESDOL_PLATFORM_WINDOWS_API_H_

// What the Windows files of the program share: a path, bytes in the OEM code page as a DOS program
// wrote it into kesdol.cfg, as the UTF-16 that the wide API takes, and back; and Windows' errors
// as the errno values that the reasons are worded from.

#include <windows.h>

#include <string>
#include <string_view>

namespace kesdol {

// Every file is shared for reading, writing and deleting with whoever else has it open: the board
// may hold its user file open while we read it, and no run of ours keeps another program out.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// `path` in UTF-16, each byte read in the OEM code page (437 on a US board: "\x90" is "É").
std::wstring WidePath(std::string_view path);
// A name the system gave, in the OEM code page; a character it lacks becomes "?".
std::string OemPath(std::wstring_view path);
// `path` made absolute (GetFullPathNameW), or only made wide when that fails.
std::wstring FullPath(std::string_view path);
// The path of the open `file` as the file system spells it ("\\?\C:\BBS\TOP.BBS"), through any
// link that led to it; empty when the system cannot tell.
std::wstring FinalPath(HANDLE file);

// The errno value nearest to GetLastError()'s error, EIO for one without a match; a name Windows
// refuses and a file another program keeps others from get reasons of their own
// (kNotAWindowsName, kInUseByAnotherProgram).
int ErrorFromLastError();

// The directory part of `path` with the separator after it ("BULL\" of "BULL\TOP.BBS", "C:"
// of "C:TOP.BBS"), or empty when it names a file of the current directory.
std::string_view DirectoryPart(std::string_view path);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_WINDOWS_API_H_

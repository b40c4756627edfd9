#ifndef KESDOL_TEXT_WINDOWS_API_H_
#define KESDOL_TEXT_WINDOWS_API_H_

// What the Windows files of the program share: a path, bytes in the OEM code page as a DOS program
// wrote it into kesdol.cfg, as the UTF-16 that the wide API takes, and back; and Windows' errors
// as the errno values that the reasons are worded from.

#include <string>
#include <string_view>

namespace kesdol {

// `path` in UTF-16, each byte read in the OEM code page (437 on a US board: "\x90" is "É").
std::wstring WidePath(std::string_view path);
// A name the system gave, in the OEM code page; a character it lacks becomes "?".
std::string OemPath(std::wstring_view path);

// Sets errno to the value nearest to GetLastError()'s error, EIO for one without a match.
void SetErrnoFromLastError();

}  // namespace kesdol

#endif  // KESDOL_TEXT_WINDOWS_API_H_

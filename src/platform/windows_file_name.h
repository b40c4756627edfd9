#ifndef KESDOL_PLATFORM_WINDOWS_FILE_NAME_H_
#define KESDOL_PLATFORM_WINDOWS_FILE_NAME_H_

// Which paths Windows takes as a file's: every name of the path without the characters Windows
// forbids and without a trailing blank, and the last one no device's. A device name, with any
// extension, in any capitals, and with the blanks and dots that Windows strips from its end, opens
// the device rather than a file ("AUX.BBS" is the serial port); NUL alone is taken, as writing
// there discards what is written, which a sysop may want of a bulletin.

#include <string_view>

namespace kesdol {

// 0 when Windows takes `path` (UTF-16, either separator, a drive or "\\?\" or "\\.\" before it)
// as a file's; otherwise the reason as an errno value, kNotAWindowsName or kAWindowsDeviceName.
int WindowsNameError(std::wstring_view path);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_WINDOWS_FILE_NAME_H_

#ifndef KESDOL_PLATFORM_CODE_PAGE_H_
#define KESDOL_PLATFORM_CODE_PAGE_H_

#include <string>
#include <string_view>

namespace kesdol {

// The UTF-8 form of code-page-437 bytes, so box rules, blocks and accented letters look on a
// modern terminal, a web page or in a JSON document as on the board: 0x80 to 0xFF become their
// letters and signs ("\x81" is "ü", "\xCD" is "═"), and every byte below 0x80 stays as it is.
// That includes 0x00 to 0x1F and 0x7F, which stay the ASCII control characters (U+0000 to
// U+001F, U+007F), not the PC's pictures for them, so every control sequence passes unchanged;
// whoever shows the text decides what to do with them. Both systems give the same bytes: the C
// library's iconv on POSIX, code page 437's own tables on Windows. A system without the code
// page is a RunError.
std::string Utf8FromCp437(std::string_view bytes);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_CODE_PAGE_H_

#ifndef KESDOL_VIEW_CP437_TEXT_H_
#define KESDOL_VIEW_CP437_TEXT_H_

#include <string>
#include <string_view>

namespace kesdol {

// The UTF-8 form of code-page-437 bytes, translated by the C library's iconv, so box rules, blocks
// and accented letters look on a modern terminal as on the board. ASCII bytes, and with them every
// control sequence, stay as they are. A C library without the code page is a RunError.
std::string Utf8FromCp437(std::string_view bytes);

}  // namespace kesdol

#endif  // KESDOL_VIEW_CP437_TEXT_H_

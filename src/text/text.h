#ifndef KESDOL_TEXT_TEXT_H_
#define KESDOL_TEXT_TEXT_H_

// The text conventions: texts are code-page-437 bytes, never translated, of any byte value (NUL
// included), compared as unsigned bytes, and a blank is the byte 0x20 alone.

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kesdol {

using Text = std::string;

// The longest text the system holds; reading a longer line or field is a RunError.
inline constexpr std::size_t kMaxTextLength = 32767;

// Throws RunError naming `what` when a text of `length` bytes would exceed kMaxTextLength.
void CheckTextLength(std::size_t length, std::string_view what);

// Compares byte by byte as unsigned values; on a common prefix the shorter text is less.
std::strong_ordering CompareText(std::string_view a, std::string_view b);

// The text without its trailing blanks; TAB, NUL and every other byte stop the removal.
Text TrimRight(std::string_view text);
// The same as a view into `text`, for a caller that keeps no copy.
inline std::string_view TrimRightView(std::string_view text) {
  std::size_t length = text.size();
  // Eight bytes at a time, a slot's padding being most of it: in a word of the text's last eight,
  // the blanks at its end are the zero bytes at its end once blanks are taken from it, the most
  // significant ones in a little-endian word.
  constexpr std::uint64_t kBlanks = 0x2020202020202020;
  for (; length >= 8; length -= 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + length - 8, 8);
    if (const std::uint64_t differs = word ^ kBlanks; differs != 0) {
      const int ending_blanks = std::endian::native == std::endian::little
                                    ? std::countl_zero(differs) / 8
                                    : std::countr_zero(differs) / 8;
      return text.substr(0, length - ending_blanks);
    }
  }
  while (length > 0 && text[length - 1] == ' ') --length;
  return text.substr(0, length);
}

// Whether a byte is a control byte: below 0x20, or 0x7F; bytes from 0x80 on are code-page-437
// letters.
constexpr bool IsControlByte(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  return code < 0x20 || code == 0x7F;
}

// Whether no byte of the text is below 0x20 (CR, LF, TAB, NUL and 0x1A among them), looked at
// eight bytes at a time: in a word that holds such a byte, taking 0x20 from every byte borrows
// into the high bit of a byte whose own high bit is clear. The words' borrows are gathered and
// looked at once, at the end: the texts looked at are short and hold no such byte as a rule.
inline bool HasNoByteBelowBlank(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  const auto borrows = [](const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return (word - 0x20 * kOnes) & ~word;
  };
  if (text.size() < 8) {
    return std::none_of(text.begin(), text.end(),
                        [](char byte) { return static_cast<unsigned char>(byte) < 0x20; });
  }
  // The words before the last eight bytes, then those eight, some of them looked at again; a
  // count of words that the compiler can unroll where it knows the text's length.
  std::uint64_t found = borrows(text.data() + text.size() - 8);
  for (std::size_t word = 0; word < (text.size() - 1) / 8; ++word) {
    found |= borrows(text.data() + 8 * word);
  }
  return (found & 0x80 * kOnes) == 0;
}

// The text with each control byte shown as "?".
Text MaskControlBytes(std::string_view text);

// MaskControlBytes for a reason, and each UTF-8 C1 control (C2 80 to C2 9F) shown as one "?".
Text MaskReasonControls(std::string_view reason);

}  // namespace kesdol

#endif  // KESDOL_TEXT_TEXT_H_

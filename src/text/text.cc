/*
 * Helpers that compare, cut, search and mask texts byte by byte, with no regard to locale or
 * encoding except for the UTF-8 pairs that MaskReasonControls looks for. Lengths, counts and byte
 * values out of range end in a RunError, whereas a count beyond the end of a text just gives the
 * whole text.
 */
#include "text/text.h"

#include <algorithm>

#include "text/run_error.h"

namespace kesdol {

void CheckTextLength(std::size_t length, std::string_view what) {
  // A text of exactly 32767 bytes still passes.
  if (length > kMaxTextLength) {
    throw RunError(std::string(what) + " is longer than " + std::to_string(kMaxTextLength) +
                   " bytes");
  }
}

std::strong_ordering CompareText(std::string_view a, std::string_view b) {
  // char_traits<char> compares like memcmp, as unsigned bytes, whatever the sign of char.
  const int order = a.compare(b);
  // Only the sign of compare's result has a meaning, not its size.
  return order < 0   ? std::strong_ordering::less
         : order > 0 ? std::strong_ordering::greater
                     : std::strong_ordering::equal;
}

Text TrimRight(std::string_view text) {
  // An empty or all-blank text gives npos and so an empty result; for "ab  " the last other byte
  // is at 1, and two bytes are kept.
  const std::size_t last = text.find_last_not_of(' ');
  return Text(last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1));
}

namespace {

std::size_t CheckedCount(int count, const char* operation) {
  // Unchecked, -1 would convert to the largest size_t and quietly select the whole text.
  if (count < 0) {
    throw RunError(std::string(operation) + " with a negative count (" + std::to_string(count) +
                   ")");
  }
  return static_cast<std::size_t>(count);
}

}  // namespace

std::string_view LeftText(std::string_view text, int count) {
  return text.substr(0, CheckedCount(count, "LeftText"));
}

std::string_view RightText(std::string_view text, int count) {
  const std::size_t n = CheckedCount(count, "RightText");
  // Testing the size first keeps the subtraction from wrapping below zero.
  return n >= text.size() ? text : text.substr(text.size() - n);
}

int FindText(std::string_view text, std::string_view pattern) {
  // Without this, an empty pattern would be found at offset 0 of an empty text and give 1.
  if (text.empty()) return 0;
  const std::size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

Text CharText(int code) {
  if (code < 0 || code > 255) {
    throw RunError("CharText of " + std::to_string(code) + ", which is not a byte value");
  }
  return Text(1, static_cast<char>(code));
}

Text MaskControlBytes(std::string_view text) {
  Text masked(text);
  std::replace_if(
      masked.begin(), masked.end(),
      [](char byte) {
        // Where char is signed, bytes from 0x80 on are negative and would pass as below 0x20.
        const auto code = static_cast<unsigned char>(byte);
        return code < 0x20 || code == 0x7F;
      },
      '?');
  return masked;
}

Text MaskReasonControls(std::string_view reason) {
  const Text masked = MaskControlBytes(reason);
  Text shown;
  shown.reserve(masked.size());
  for (std::size_t i = 0; i < masked.size(); ++i) {
    // The last byte has 0 as its follower, so a C2 at the end stays.
    const auto next = i + 1 < masked.size() ? static_cast<unsigned char>(masked[i + 1]) : 0;
    if (masked[i] == '\xC2' && next >= 0x80 && next <= 0x9F) {
      shown.push_back('?');
      // Skips the pair's second byte: 41 C2 85 42 becomes "A?B".
      ++i;
    } else {
      shown.push_back(masked[i]);
    }
  }
  return shown;
}

}  // namespace kesdol

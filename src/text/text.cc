/*
 * Checks, compares, trims and masks texts, with MaskReasonControls making a second pass over what
 * MaskControlBytes gives.
 */
#include "text/text.h"

#include <algorithm>

#include "platform/run_error.h"

namespace kesdol {

void CheckTextLength(std::size_t length, std::string_view what) {
  // A text of exactly 32767 bytes still passes; 32768 throws.
  if (length > kMaxTextLength) {
    throw RunError(std::string(what) + " is longer than " + std::to_string(kMaxTextLength) +
                   " bytes");
  }
}

std::strong_ordering CompareText(std::string_view a, std::string_view b) {
  // char_traits<char> compares like memcmp, as unsigned bytes, whatever the sign of char.
  const int order = a.compare(b);
  return order < 0   ? std::strong_ordering::less
         : order > 0 ? std::strong_ordering::greater
                     : std::strong_ordering::equal;
}

Text TrimRight(std::string_view text) { return Text(TrimRightView(text)); }

Text MaskControlBytes(std::string_view text) {
  Text masked(text);
  std::replace_if(masked.begin(), masked.end(), IsControlByte, '?');
  return masked;
}

Text MaskReasonControls(std::string_view reason) {
  const Text masked = MaskControlBytes(reason);
  Text shown;
  shown.reserve(masked.size());
  for (std::size_t i = 0; i < masked.size(); ++i) {
    // The 0 stands for no next byte, so a C2 at the very end is kept. Unsigned, since 0x80 to 0x9F
    // would be negative in a signed char.
    const auto next = i + 1 < masked.size() ? static_cast<unsigned char>(masked[i + 1]) : 0;
    if (masked[i] == '\xC2' && next >= 0x80 && next <= 0x9F) {
      shown.push_back('?');
      // Skips the pair's second byte, so that C2 85 41 gives "?A".
      ++i;
    } else {
      shown.push_back(masked[i]);
    }
  }
  return shown;
}

}  // namespace kesdol

#ifndef KESDOL_TEXT_FIXED_TEXT_H_
#define KESDOL_TEXT_FIXED_TEXT_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "text/text.h"

namespace kesdol {

// A text slot of exactly N bytes for table entries of fixed width. Never assigned, it holds N NUL
// bytes; assignment keeps the first N bytes of a text and pads it with blanks to N.
template <std::size_t N>
class FixedText {
  static_assert(N >= 1 && N <= kMaxTextLength, "a slot holds 1 to kMaxTextLength bytes");

 public:
  static constexpr std::size_t kWidth = N;

  void Assign(std::string_view text) {
    bytes_.fill(' ');
    const std::size_t length = std::min(text.size(), N);
    // A name's slot by a call, a count's few bytes one by one, for which a call costs more.
    if constexpr (N >= 16) {
      std::copy_n(text.data(), length, bytes_.data());
    } else {
      for (std::size_t i = 0; i < length; ++i) bytes_[i] = text[i];
    }
  }

  // All N bytes exactly as stored, trailing blanks and NUL bytes included.
  std::string_view View() const { return std::string_view(bytes_.data(), N); }

 private:
  std::array<char, N> bytes_{};
};

}  // namespace kesdol

#endif  // KESDOL_TEXT_FIXED_TEXT_H_

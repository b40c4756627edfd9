#include "text/wrap_at_blanks.h"

#include <algorithm>

namespace kesdol {

std::vector<std::string> WrapAtBlanks(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    if (text.size() <= width) {
      lines.emplace_back(text);
      break;
    }
    // A blank just past the line's last byte still lets the bytes before it fit. Without a blank
    // to end at, the line is broken at its width.
    std::size_t end = width;
    const std::size_t blank = text.find_last_of(' ', width);
    if (blank != std::string_view::npos) {
      const std::size_t word_end = text.find_last_not_of(' ', blank);
      if (word_end != std::string_view::npos) end = word_end + 1;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end);
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  }
  return lines;
}

}  // namespace kesdol

#ifndef KESDOL_TEXT_WRAP_AT_BLANKS_H_
#define KESDOL_TEXT_WRAP_AT_BLANKS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kesdol {

// `text` laid out on lines of at most `width` bytes (`width` at least 1), as a reader expects
// it: each line ends at the last blank that lets it fit, the blanks there dropped, and a word
// longer than a whole line starts a line of its own and is broken at every `width` bytes. A
// text that fits is one line; an empty text is none.
std::vector<std::string> WrapAtBlanks(std::string_view text, std::size_t width);

}  // namespace kesdol

#endif  // KESDOL_TEXT_WRAP_AT_BLANKS_H_

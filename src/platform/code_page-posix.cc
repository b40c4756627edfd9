#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/code_page.h"
#include "platform/run_error.h"

namespace kesdol {

namespace {

// The converter, opened at the first translation and kept to the end of the process: opening one
// loads the code page's tables, which costs more than a name's translation (the JSON document
// translates hundreds). Neither code keeps a state between translations.
iconv_t Converter() {
  static const iconv_t converter = ::iconv_open("UTF-8", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw RunError(std::string("cannot translate code page 437 to UTF-8: ") + std::strerror(errno));
  }
  return converter;
}

}  // namespace

std::string Utf8FromCp437(std::string_view bytes) {
  const iconv_t converter = Converter();
  // Every code-page-437 character takes at most three bytes of UTF-8.
  std::string utf8(bytes.size() * 3, '\0');
  char* input = const_cast<char*>(bytes.data());  // iconv takes the input as non-const
  std::size_t input_left = bytes.size();
  char* output = utf8.data();
  std::size_t output_left = utf8.size();
  const std::size_t converted = ::iconv(converter, &input, &input_left, &output, &output_left);
  const int error = errno;
  if (converted == static_cast<std::size_t>(-1)) {
    throw RunError(std::string("cannot translate code page 437 to UTF-8: ") + std::strerror(error));
  }
  utf8.resize(utf8.size() - output_left);
  return utf8;
}

}  // namespace kesdol

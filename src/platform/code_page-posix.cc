#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/code_page.h"
#include "platform/run_error.h"

namespace kesdol {

std::string Utf8FromCp437(std::string_view bytes) {
  const iconv_t converter = ::iconv_open("UTF-8", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw RunError(std::string("cannot translate code page 437 to UTF-8: ") + std::strerror(errno));
  }
  // Every code-page-437 character takes at most three bytes of UTF-8.
  std::string utf8(bytes.size() * 3, '\0');
  char* input = const_cast<char*>(bytes.data());  // iconv takes the input as non-const
  std::size_t input_left = bytes.size();
  char* output = utf8.data();
  std::size_t output_left = utf8.size();
  const std::size_t converted = ::iconv(converter, &input, &input_left, &output, &output_left);
  const int error = errno;
  ::iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1)) {
    throw RunError(std::string("cannot translate code page 437 to UTF-8: ") + std::strerror(error));
  }
  utf8.resize(utf8.size() - output_left);
  return utf8;
}

}  // namespace kesdol

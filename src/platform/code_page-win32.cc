#include <windows.h>

#include <cstring>

#include "platform/code_page.h"
#include "platform/run_error.h"
#include "platform/windows_api.h"

namespace kesdol {

namespace {

constexpr UINT kCodePage437 = 437;

[[noreturn]] void ThrowTranslationError() {
  throw RunError(std::string("cannot translate code page 437 to UTF-8: ") +
                 std::strerror(ErrorFromLastError()));
}

}  // namespace

std::string Utf8FromCp437(std::string_view bytes) {
  if (bytes.empty()) return std::string();
  // Without MB_USEGLYPHCHARS the bytes below 0x20 and 0x7F stay control characters, as iconv
  // leaves them; each byte is one UTF-16 unit, none beyond the Basic Multilingual Plane.
  const int size = static_cast<int>(bytes.size());
  std::wstring wide(bytes.size(), L'\0');
  if (::MultiByteToWideChar(kCodePage437, 0, bytes.data(), size, wide.data(), size) != size) {
    ThrowTranslationError();
  }
  // Every such unit takes at most three bytes of UTF-8.
  std::string utf8(bytes.size() * 3, '\0');
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, nullptr);
  if (length == 0) ThrowTranslationError();
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

}  // namespace kesdol

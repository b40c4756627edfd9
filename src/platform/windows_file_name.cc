#include "platform/windows_file_name.h"

#include <algorithm>
#include <array>

#include "platform/run_error.h"

namespace kesdol {

namespace {

constexpr std::wstring_view kSeparators = L"\\/";
// Besides the control characters; a colon only after a drive letter.
constexpr std::wstring_view kForbidden = L"\"*:<>?|";

wchar_t Upper(wchar_t character) {
  return character >= L'a' && character <= L'z' ? character - L'a' + L'A' : character;
}

bool SameName(std::wstring_view name, std::wstring_view device) {
  return std::equal(name.begin(), name.end(), device.begin(), device.end(),
                    [](wchar_t a, wchar_t b) { return Upper(a) == b; });
}

// Whether `name`, the last of a path, opens a device other than NUL, whose discarding is wanted.
bool IsDeviceName(std::wstring_view name) {
  // Windows drops the extension, and the blanks and dots before it or at the end.
  name = name.substr(0, name.find(L'.'));
  name = name.substr(0, name.find_last_not_of(L' ') + 1);
  static constexpr std::array<std::wstring_view, 5> kNamed = {L"CON", L"PRN", L"AUX", L"CONIN$",
                                                              L"CONOUT$"};
  if (std::any_of(kNamed.begin(), kNamed.end(),
                  [name](std::wstring_view device) { return SameName(name, device); })) {
    return true;
  }
  // COM0 to COM9 and LPT0 to LPT9, and with a superscript one, two or three.
  if (name.size() != 4 ||
      !(SameName(name.substr(0, 3), L"COM") || SameName(name.substr(0, 3), L"LPT")))
    return false;
  const wchar_t number = name[3];
  return (number >= L'0' && number <= L'9') || number == L'\u00b9' || number == L'\u00b2' ||
         number == L'\u00b3';
}

}  // namespace

int WindowsNameError(std::wstring_view path) {
  // "\\?\" and "\\.\" lead to the system's own namespaces; "C:" names a drive.
  if (path.size() >= 4 && kSeparators.find(path[0]) != std::wstring_view::npos &&
      kSeparators.find(path[1]) != std::wstring_view::npos &&
      (path[2] == L'?' || path[2] == L'.') &&
      kSeparators.find(path[3]) != std::wstring_view::npos) {
    path.remove_prefix(4);
  }
  if (path.size() >= 2 && path[1] == L':') path.remove_prefix(2);
  std::wstring_view name;
  while (!path.empty()) {
    const std::size_t end = std::min(path.find_first_of(kSeparators), path.size());
    name = path.substr(0, end);
    path.remove_prefix(std::min(end + 1, path.size()));
    if (std::any_of(name.begin(), name.end(),
                    [](wchar_t character) {
                      return character < L' ' ||
                             kForbidden.find(character) != std::wstring_view::npos;
                    }) ||
        name.ends_with(L' ')) {
      return kNotAWindowsName;
    }
  }
  return IsDeviceName(name) ? kAWindowsDeviceName : 0;
}

}  // namespace kesdol

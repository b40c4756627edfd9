#include "view/pipe_codes.h"

#include <algorithm>
#include <optional>

#include "board/display_macros.h"
#include "platform/run_error.h"

namespace kesdol {

namespace {

constexpr char kCodeMark = '|';

// The SGR colour digit of each PC colour 0 to 7: the PC counts blue, green, red as bits 0, 1, 2,
// SGR counts red, green, blue.
constexpr char kSgrColour[] = {'0', '4', '2', '6', '1', '5', '3', '7'};

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }
bool IsCapital(char byte) { return byte >= 'A' && byte <= 'Z'; }

// The ANSI form of the two characters after a "|" that make a code kesdol-view knows, or
// nothing for any other code.
std::optional<std::string> KnownCode(std::string_view code) {
  if (IsDigit(code[0])) {
    const int number = (code[0] - '0') * 10 + (code[1] - '0');
    if (number <= 15) {
      return std::string(number >= 8 ? "\x1b[1;3" : "\x1b[22;3") + kSgrColour[number % 8] + 'm';
    }
    if (number <= 23) return std::string("\x1b[4") + kSgrColour[number - 16] + 'm';
    return std::nullopt;
  }
  if (code == "CL") return std::string(kClearMacro);
  if (code == "PA") return std::string(kPauseMacro);
  if (code == "CR") return std::string("\r\n");
  return std::nullopt;
}

// The reason a code that kesdol-view does not know ends the viewing, `at` the offset of its "|".
RunError UnknownCode(std::string_view content, std::size_t at, const std::string& name) {
  const std::string_view before = content.substr(0, at);
  const std::size_t line_start = before.rfind('\n') + 1;  // 0 on the first line
  const auto line = std::ranges::count(before, '\n') + 1;
  return RunError(name + " is not shown: line " + std::to_string(line) + ", column " +
                  std::to_string(at - line_start + 1) + " holds \"" +
                  std::string(content.substr(at, 3)) +
                  "\", a pipe code that kesdol-view cannot show (it shows |00 to |23, |CL, |PA "
                  "and |CR)");
}

}  // namespace

std::string AnsiFromPipeCodes(std::string_view content, const std::string& name) {
  std::string ansi;
  ansi.reserve(content.size());
  std::size_t done = 0;  // the bytes before this offset are translated
  for (std::size_t at = content.find(kCodeMark); at != std::string_view::npos;
       at = content.find(kCodeMark, at + 1)) {
    const std::string_view code = content.substr(at + 1, 2);
    const bool digits = code.size() == 2 && IsDigit(code[0]) && IsDigit(code[1]);
    const bool capitals = code.size() == 2 && IsCapital(code[0]) && IsCapital(code[1]);
    if (!digits && !capitals) continue;
    const std::optional<std::string> known = KnownCode(code);
    if (!known) throw UnknownCode(content, at, name);
    ansi.append(content.substr(done, at - done));
    ansi += *known;
    done = at + 3;
    at += 2;
  }
  ansi.append(content.substr(done));
  return ansi;
}

}  // namespace kesdol

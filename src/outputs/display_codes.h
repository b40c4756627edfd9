#ifndef KESDOL_OUTPUTS_DISPLAY_CODES_H_
#define KESDOL_OUTPUTS_DISPLAY_CODES_H_

#include <string>
#include <string_view>

namespace kesdol {

// The display codes of the board that shows an output: what the board acts on in the bytes it
// sends a caller. kAnsi: ANSI escapes and codes that begin with "@" (@-macros such as @PAUSE@,
// @X colours, @..@ codes); kPipe: pipe codes such as |07 and |CL; kAll: both; kPlain: neither.
// Control bytes (Ctrl-A and heart codes among them) are codes of every kind.
enum class DisplayCodes { kAll, kAnsi, kPipe, kPlain };

// The name as an output of those codes may show it: every byte that could begin a display code of
// that kind, and every control byte, as '?'. A caller chooses their own name, so nothing of it may
// act on the board.
std::string MaskName(std::string_view name, DisplayCodes codes);

}  // namespace kesdol

#endif  // KESDOL_OUTPUTS_DISPLAY_CODES_H_

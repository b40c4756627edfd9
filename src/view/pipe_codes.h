#ifndef KESDOL_VIEW_PIPE_CODES_H_
#define KESDOL_VIEW_PIPE_CODES_H_

#include <string>
#include <string_view>

namespace kesdol {

// The ANSI form, as kesdol-view draws it, of a file in the pipe codes that many boards colour
// their files with instead of control sequences. "|" and two digits set a colour in the PC's
// order (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 to 15 their
// bright forms): 00 to 15 the foreground, as SGR 30-37 with 1 or 22 for the bright half, and 16
// to 23 the background, as SGR 40-47. |CL clears the screen and |PA pauses, becoming the
// clear-screen and pause macros; |CR becomes CR LF. A "|" followed by anything but two digits or
// two capital letters is text, and so is everything else, the file's own macros and sequences
// kept as they stand.
//
// Any other code ("|" and two digits above 23, or two capital letters but CL, PA and CR) is a
// RunError naming `name`, and the line and column where the code stands (each counted from 1,
// a line ending at each LF): the boards fill such codes with what only they know (a caller's
// name, the time, a cursor move), so a page drawn without them, or with them as text, would not
// be what the callers see.
std::string AnsiFromPipeCodes(std::string_view content, const std::string& name);

}  // namespace kesdol

#endif  // KESDOL_VIEW_PIPE_CODES_H_

#ifndef KESDOL_VIEW_TERMINAL_VIEW_H_
#define KESDOL_VIEW_TERMINAL_VIEW_H_

#include <string_view>

#include "view/bulletin.h"
#include "view/terminal_session.h"

namespace kesdol {

// What the board shows at a pause; a key press ends the pause and erases it again.
inline constexpr std::string_view kPausePrompt = "Press any key to continue";

// Shows the bulletin as a caller sees it: on a cleared screen, its characters in UTF-8, its
// control sequences obeyed by the terminal, the screen cleared at each clear-screen macro and the
// prompt shown at each pause until a key is pressed.
void ShowOnTerminal(TerminalSession& terminal, const Bulletin& bulletin);

}  // namespace kesdol

#endif  // KESDOL_VIEW_TERMINAL_VIEW_H_

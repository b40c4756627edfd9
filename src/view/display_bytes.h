#ifndef KESDOL_VIEW_DISPLAY_BYTES_H_
#define KESDOL_VIEW_DISPLAY_BYTES_H_

// What of a bulletin reaches a caller's screen: its characters, its line ends and, in an ANSI
// bulletin, its ECMA-48 control sequences.

#include <string>
#include <string_view>
#include <vector>

#include "view/bulletin.h"

namespace kesdol {

// One piece of the bytes sent to a screen.
struct DisplayToken {
  enum class Kind {
    kCharacter,  // one code-page-437 character: any byte from 0x20 up, but 0x7F
    kControl,    // one control byte (below 0x20, or 0x7F)
    kSequence,   // a whole control sequence: ESC [, parameters, final byte
    kBroken,     // the start of a control sequence cut short by a byte that cannot be in one
  };
  Kind kind = Kind::kCharacter;
  std::string_view bytes;  // all bytes of the token
  // For a sequence made of digits and semicolons alone: its final byte and its parameters, an
  // empty one given as 0 and each at most kMaxParameter. Otherwise final_byte is 0.
  char final_byte = 0;
  std::vector<int> parameters;
};

// Screens have far fewer rows and columns than this; a larger value is held at it.
inline constexpr int kMaxParameter = 9999;

// The token at the start of `bytes`, which is not empty. In a MONO bulletin an ESC is a control
// byte like any other; in an ANSI bulletin ESC [ begins a control sequence.
DisplayToken NextDisplayToken(BulletinKind kind, std::string_view bytes);

// The bytes of a bulletin that may be sent to a terminal or a renderer: its characters, CR and LF,
// and in an ANSI bulletin the sequences that move the cursor (CUU, CUD, CUF, CUB, CUP, HVP), erase
// (ED, EL) and set colours (SGR). Every other control byte and sequence is dropped: a name from
// the user file may hold any byte, and a terminal obeys many sequences that no bulletin needs
// (retitling the window, switching its character set, answering back as if typed).
std::string SafeDisplayBytes(BulletinKind kind, std::string_view bytes);

}  // namespace kesdol

#endif  // KESDOL_VIEW_DISPLAY_BYTES_H_

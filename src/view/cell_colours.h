#ifndef KESDOL_VIEW_CELL_COLOURS_H_
#define KESDOL_VIEW_CELL_COLOURS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace kesdol {

// The colours of a character cell in one byte: bits 0-2 the foreground, bit 3 bright (bold), bits
// 4-6 the background, bit 7 blink. The colours are numbered as the SGR sequences number them
// (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white), so bits 0-3 are one of
// the sixteen foregrounds, 8-15 the bright ones.
using CellColours = std::uint8_t;
inline constexpr CellColours kPlainColours = 0x07;  // light grey on black, as after SGR 0
inline constexpr CellColours kBrightBit = 0x08;
inline constexpr CellColours kBlinkBit = 0x80;
inline constexpr int Foreground(CellColours colours) { return colours & 0x0F; }
inline constexpr int Background(CellColours colours) { return colours >> 4 & 0x07; }

// The colours after an SGR sequence of `parameters` (0, 1, 5, 22, 25, 30-37, 39, 40-47, 49; others
// are ignored), as a VT100-like terminal sets them.
CellColours AfterSgr(CellColours colours, const std::vector<int>& parameters);

// The SGR sequence that sets `colours` whatever was set before: "ESC [ 0 ; [1 ;] [5 ;] 3F ; 4B m".
std::string ColoursSequence(CellColours colours);

}  // namespace kesdol

#endif  // KESDOL_VIEW_CELL_COLOURS_H_

/*
 * Follows SGR parameters in a cell's colour byte and writes such a byte back as one sequence.
 * ColoursSequence begins with a reset, so its parameters, passed through AfterSgr, give the same
 * byte from any starting colours.
 */
#include "view/cell_colours.h"

namespace kesdol {

CellColours AfterSgr(CellColours colours, const std::vector<int>& parameters) {
  for (const int parameter : parameters) {
    if (parameter == 0) {
      colours = kPlainColours;
    } else if (parameter == 1) {
      colours |= kBrightBit;
    } else if (parameter == 5) {
      colours |= kBlinkBit;
    } else if (parameter == 22) {
      colours &= ~kBrightBit;
    } else if (parameter == 25) {
      colours &= ~kBlinkBit;
    } else if ((parameter >= 30 && parameter <= 37) || parameter == 39) {
      const int colour = parameter == 39 ? Foreground(kPlainColours) : parameter - 30;
      // Replaces bits 0-2 only, so bright stays set: 31 applied to 0x0F gives 0x09.
      colours = static_cast<CellColours>((colours & ~0x07) | colour);
    } else if ((parameter >= 40 && parameter <= 47) || parameter == 49) {
      const int colour = parameter == 49 ? Background(kPlainColours) : parameter - 40;
      colours = static_cast<CellColours>((colours & ~0x70) | colour << 4);
    }
  }
  return colours;
}

std::string ColoursSequence(CellColours colours) {
  std::string sequence = "\x1b[0;";
  if (colours & kBrightBit) sequence += "1;";
  if (colours & kBlinkBit) sequence += "5;";
  // Each colour is one digit, 0 to 7.
  sequence += '3';
  // Foreground keeps the bright bit, already written as "1;"; unmasked, 0x0B would give ';'
  // instead of '3'.
  sequence += static_cast<char>('0' + (Foreground(colours) & 0x07));
  sequence += ";4";
  sequence += static_cast<char>('0' + Background(colours));
  sequence += 'm';
  return sequence;
}

}  // namespace kesdol

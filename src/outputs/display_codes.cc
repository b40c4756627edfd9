/*
 * Masks a name byte for byte, so the result is as long as the name.
 */
#include "outputs/display_codes.h"

namespace kesdol {

std::string MaskName(std::string_view name, DisplayCodes codes) {
  const bool at_sign = codes == DisplayCodes::kAll || codes == DisplayCodes::kAnsi;
  const bool bar = codes == DisplayCodes::kAll || codes == DisplayCodes::kPipe;
  std::string shown(name);
  for (char& byte : shown) {
    // Where char is signed, bytes from 0x80 up would compare as below 0x20.
    const unsigned char code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F || (at_sign && byte == '@') || (bar && byte == '|')) {
      byte = '?';
    }
  }
  return shown;
}

}  // namespace kesdol

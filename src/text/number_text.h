#ifndef KESDOL_TEXT_NUMBER_TEXT_H_
#define KESDOL_TEXT_NUMBER_TEXT_H_

#include <cstdint>

#include "text/text.h"

namespace kesdol {

// How a whole number is shown on the console: a sign place ('-' or a blank), the digits, one
// trailing blank. -5 gives "-5 ", 0 gives " 0 ".
Text NumberText(std::int32_t number);

// How a whole number is written into a work file: '-' only when negative, then the digits.
Text BareNumberText(std::int32_t number);

}  // namespace kesdol

#endif  // KESDOL_TEXT_NUMBER_TEXT_H_

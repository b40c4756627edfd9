#ifndef KESDOL_TEXT_PARSE_NUMBER_H_
#define KESDOL_TEXT_PARSE_NUMBER_H_

#include <string_view>

namespace kesdol {

// The value of the number at the start of `text`, 0 when there is none. Understands decimal
// numbers (blanks, TABs, CR and LF inside them ignored, '.', an exponent with E or D), "&H" hex
// and "&O" or "&" octal, and a type mark after the number ('!', '#', '%' for a 16-bit and '&'
// for a 32-bit whole number). A value beyond a double, or a type mark its number does not
// satisfy, is a RunError.
double ParseNumber(std::string_view text);

}  // namespace kesdol

#endif  // KESDOL_TEXT_PARSE_NUMBER_H_

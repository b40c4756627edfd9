#include "text/parse_number.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/run_error.h"
#include "text/round_to_integer.h"

namespace kesdol {

namespace {

constexpr std::size_t kExaminedBytes = 255;
constexpr std::size_t kSignificantDigits = 18;
// Every whole number of this many digits is below 2^53, so a double holds it exactly.
constexpr std::size_t kExactDigits = 15;
// Far beyond any exponent a double can reach, small enough that adding digits cannot overflow.
constexpr long kExponentCap = 100000;

bool IsIgnoredInDecimal(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// The bytes skipped before the examined bytes of a number.
bool IsLeadingBlank(char byte) { return byte == ' ' || byte == '\t' || byte == '\n'; }

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

int DigitValue(char byte, int base) {
  int value = -1;
  if (IsDigit(byte)) value = byte - '0';
  if (byte >= 'a' && byte <= 'f') value = byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') value = byte - 'A' + 10;
  return value < base ? value : -1;
}

// Reads the bytes of one number from the start of the examined text, one at a time.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  bool Done() const { return at_ >= text_.size(); }
  void Advance() { ++at_; }
  void SkipIgnored() {
    while (!Done() && IsIgnoredInDecimal(Peek())) Advance();
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

struct Number {
  long double value = 0;
  bool whole = true;  // written without decimal point and exponent
};

Number ReadRadix(NumberReader& reader, int base) {
  Number number;
  while (!reader.Done()) {
    const int digit = DigitValue(reader.Peek(), base);
    if (digit < 0) break;
    number.value = number.value * base + digit;
    reader.Advance();
  }
  return number;
}

// The value of the significant digits times a power of ten. A whole number of at most
// kExactDigits digits is exact in a double; any other value is rounded by glibc's strtod, which
// rounds the decimal value correctly, as extended-precision arithmetic does for every number the
// system writes.
long double DecimalValue(bool negative, std::uint64_t digits, std::size_t digit_count,
                         long exponent) {
  if (digit_count == 0) return 0;
  if (exponent == 0 && digit_count <= kExactDigits) {
    const auto value = static_cast<double>(digits);
    return negative ? -value : value;
  }
  std::string spelled(negative ? "-" : "");
  spelled += std::to_string(digits);
  spelled += 'e';
  spelled += std::to_string(exponent);
  errno = 0;
  const double value = std::strtod(spelled.c_str(), nullptr);
  // An underflow gives a tiny value or 0, which is within range; only an overflow is refused.
  return errno == ERANGE && std::isinf(value) ? std::numeric_limits<long double>::infinity()
                                              : value;
}

Number ReadDecimal(NumberReader& reader) {
  bool negative = false;
  reader.SkipIgnored();
  if (reader.Peek() == '+' || reader.Peek() == '-') {
    negative = reader.Peek() == '-';
    reader.Advance();
  }
  std::uint64_t digits = 0;     // the significant digits kept, without leading zeros
  std::size_t digit_count = 0;  // how many there are
  long exponent = 0;            // the power of ten applied to them
  // Takes the digits of the whole part or of the fraction, with the ignored bytes among them, up
  // to the first other byte.
  const auto read_digits = [&](bool fraction) {
    for (; !reader.Done(); reader.Advance()) {
      const char byte = reader.Peek();
      if (!IsDigit(byte)) {
        if (IsIgnoredInDecimal(byte)) continue;
        return;
      }
      if (digit_count < kSignificantDigits && (digit_count > 0 || byte != '0')) {
        digits = digits * 10 + static_cast<std::uint64_t>(byte - '0');
        ++digit_count;
        if (fraction) --exponent;
      } else if (digit_count >= kSignificantDigits && !fraction) {
        ++exponent;  // a digit past the significant ones still counts for the magnitude
      } else if (digit_count == 0 && fraction) {
        --exponent;  // a leading zero after the point shifts the digits that follow
      }
    }
  };
  bool whole = true;
  read_digits(false);
  if (!reader.Done() && reader.Peek() == '.') {
    whole = false;
    reader.Advance();
    read_digits(true);
  }
  const char mark = reader.Peek();
  if (!reader.Done() && (mark == 'E' || mark == 'e' || mark == 'D' || mark == 'd')) {
    whole = false;
    reader.Advance();
    reader.SkipIgnored();
    bool exponent_negative = false;
    if (reader.Peek() == '+' || reader.Peek() == '-') {
      exponent_negative = reader.Peek() == '-';
      reader.Advance();
    }
    long written = 0;
    for (;;) {
      reader.SkipIgnored();
      if (reader.Done() || !IsDigit(reader.Peek())) break;
      written = std::min(written * 10 + (reader.Peek() - '0'), kExponentCap);
      reader.Advance();
    }
    exponent += exponent_negative ? -written : written;
  }
  reader.SkipIgnored();  // blanks and the like may stand between a number and its type mark
  return Number{DecimalValue(negative, digits, digit_count, exponent), whole};
}

// The text as a reason shows it, on one line: the bytes a number ignores become blanks.
std::string Shown(std::string_view text) {
  std::string shown(text);
  std::replace_if(shown.begin(), shown.end(), IsIgnoredInDecimal, ' ');
  return shown;
}

void CheckTypeMark(NumberReader& reader, const Number& number, std::string_view text) {
  if (reader.Done()) return;
  const char mark = reader.Peek();
  // '!', '#' and every other byte change nothing.
  if (mark != '%' && mark != '&') return;
  const IntegerWidth width = mark == '%' ? IntegerWidth::k16 : IntegerWidth::k32;
  if (!number.whole || !FitsInteger(number.value, width)) {
    throw RunError("the number \"" + Shown(text) + "\" does not fit its type mark '" +
                   std::string(1, mark) + "'");
  }
}

}  // namespace

double ParseNumber(std::string_view text) {
  const auto start = std::find_if_not(text.begin(), text.end(), IsLeadingBlank);
  if (start == text.end()) return 0.0;
  std::string_view examined = text.substr(start - text.begin(), kExaminedBytes);
  examined = examined.substr(0, examined.find('\0'));

  NumberReader reader(examined);
  Number number;
  if (examined.size() >= 2 && examined[0] == '&') {
    // Blanks end the digits of these forms, so a type mark must follow the digits directly.
    reader.Advance();
    const char kind = reader.Peek();
    if (kind == 'H' || kind == 'h') {
      reader.Advance();
      number = ReadRadix(reader, 16);
    } else {
      if (kind == 'O' || kind == 'o') reader.Advance();
      number = ReadRadix(reader, 8);
    }
  } else {
    number = ReadDecimal(reader);
  }
  CheckTypeMark(reader, number, examined);
  const double value = static_cast<double>(number.value);
  if (std::isinf(value) || std::isnan(value)) {
    throw RunError("the number \"" + Shown(examined) + "\" is beyond the range of a double");
  }
  return value;
}

}  // namespace kesdol

#include "text/parse_number.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "text/round_to_integer.h"
#include "text/run_error.h"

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

// The value of significant digits times a power of ten. glibc's strtod rounds the decimal value
// correctly, which is what extended-precision arithmetic gives for every number the system writes.
long double DecimalValue(bool negative, const std::string& digits, long exponent) {
  if (digits.empty()) return 0;
  const std::string spelled = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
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
  std::string digits;  // the significant digits kept, without leading zeros
  long exponent = 0;   // the power of ten applied to them
  bool point_seen = false;
  bool whole = true;
  for (;;) {
    reader.SkipIgnored();
    const char byte = reader.Peek();
    if (reader.Done()) break;
    if (IsDigit(byte)) {
      if (digits.size() < kSignificantDigits && (!digits.empty() || byte != '0')) {
        digits.push_back(byte);
        if (point_seen) --exponent;
      } else if (digits.size() >= kSignificantDigits && !point_seen) {
        ++exponent;  // an ignored digit before the point still counts for the magnitude
      } else if (digits.empty() && point_seen) {
        --exponent;  // a leading zero after the point shifts the digits that follow
      }
      reader.Advance();
    } else if (byte == '.' && !point_seen) {
      point_seen = true;
      whole = false;
      reader.Advance();
    } else {
      break;
    }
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
  return Number{DecimalValue(negative, digits, exponent), whole};
}

// The value of a plain whole number: after the leading blanks an optional sign, at most
// kExactDigits digits and nothing but ignored bytes, all within the examined bytes; nothing for
// any other text. It exists because nearly every number a run reads is of this form, and it gives
// the value that strtod would, without copying the digits or looking for a NUL.
std::optional<double> PlainWholeNumber(std::string_view text) {
  const char* const end = text.data() + text.size();
  const char* at = std::find_if_not(text.data(), end, IsLeadingBlank);
  if (static_cast<std::size_t>(end - at) > kExaminedBytes) return std::nullopt;
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  const char* const digits_end = std::find_if_not(at, end, IsDigit);
  if (digits_end == at || static_cast<std::size_t>(digits_end - at) > kExactDigits ||
      !std::all_of(digits_end, end, IsIgnoredInDecimal)) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (; at != digits_end; ++at) value = value * 10 + (*at - '0');
  return static_cast<double>(negative ? -value : value);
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
  if (const std::optional<double> plain = PlainWholeNumber(text)) return *plain;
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

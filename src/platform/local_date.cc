/*
 * Turns the local clock's time into a calendar date, and such dates into fixed-width text and
 * back; for years 0 to 9999, DateOfText reads back the valid dates that DateText writes.
 */
#include "platform/local_date.h"

#include <cstdio>
#include <ctime>

namespace kesdol {

std::chrono::year_month_day LocalDate() {
  const std::time_t now = std::time(nullptr);
  // localtime: the run has one thread; both systems' C libraries have it.
  const std::tm* local = std::localtime(&now);
  // The C library counts years from 1900 and months from 0, so 127 and 0 become 2027 and January.
  return std::chrono::year_month_day{std::chrono::year{local->tm_year + 1900},
                                     std::chrono::month{static_cast<unsigned>(local->tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(local->tm_mday)}};
}

std::string DateText(std::chrono::year_month_day date) {
  // Even a six-character year with three-digit month and day needs only 14 characters and the
  // closing null.
  char text[16];
  const int length =
      std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                    static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return std::string(text, static_cast<std::size_t>(length));
}

std::optional<std::chrono::year_month_day> DateOfText(std::string_view text) {
  // The length is checked first, so that every index used below lies within the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [text](std::size_t at, std::size_t digits) -> std::optional<unsigned> {
    unsigned value = 0;
    for (std::size_t k = at; k < at + digits; ++k) {
      if (text[k] < '0' || text[k] > '9') return std::nullopt;
      value = value * 10 + static_cast<unsigned>(text[k] - '0');
    }
    return value;
  };
  const auto year = number(0, 4);
  const auto month = number(5, 2);
  const auto day = number(8, 2);
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(*year)},
                                         std::chrono::month{*month}, std::chrono::day{*day}};
  // Digits alone do not make a date: 2027-02-29 is refused here, 2028-02-29 passes.
  if (!date.ok()) return std::nullopt;
  return date;
}

}  // namespace kesdol

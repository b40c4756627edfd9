#ifndef KESDOL_OUTPUTS_TEMPLATE_H_
#define KESDOL_OUTPUTS_TEMPLATE_H_

// A bulletin of the sysop's own: a template file of plain text or ANSI art, in code page 437,
// whose placeholders ("{calls.1.name}", "{uploads.12.value:>5}", "{board:<40}") stand for the
// board's name, the run's date and the ranked entries, each at a width of its own, so that the
// art around them keeps its place. kesdol-templates(5) tells the language in full.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/category.h"
#include "outputs/display_codes.h"
#include "outputs/shown_tables.h"

namespace kesdol {

class Template {
 public:
  // The template whose file content is `bytes`; `label` names it in reasons, for example
  // "\"top.tpl\", a template (--template)". A malformed or unknown placeholder is a RunError:
  // "<label>, line L, column C: <what>", L and C counted from 1, C in bytes of that line.
  static Template Parse(std::string_view bytes, std::string_view label);

  // The display codes of the board that shows the output, which the names are masked for.
  DisplayCodes codes() const { return codes_; }
  // The highest entry number any placeholder names; 0 when none does.
  int deepest_rank() const { return deepest_rank_; }
  // The periods its placeholders name, by their days, in the order they first stand.
  const std::vector<int>& periods() const { return periods_; }
  // The output: the template's bytes with each placeholder replaced by its text at its width. Its
  // size is known from the template alone, and it takes time linear in it and the template's.
  std::string Render(const ShownTables& tables) const;

 private:
  enum class Field : std::uint8_t {
    kBoard,
    kDate,
    kTitle,
    kSince,
    kName,
    kValue,
    kPlace,
    kMove,
    kArrow
  };
  enum class Alignment : std::uint8_t { kLeft, kRight };

  // A placeholder, after the art's bytes that come before it; small, as a 16 MiB template may
  // hold millions.
  struct Piece {
    std::size_t literal_end = 0;  // the end of those bytes in art_, which begin at the previous end
    std::uint32_t width = 0;
    std::uint32_t filler_at = 0;    // what a name, value or place shows past the ranked entries:
    std::uint32_t filler_size = 0;  // fillers_[filler_at, filler_at + filler_size)
    Category category = Category::kCalls;
    Field field = Field::kBoard;
    Alignment alignment = Alignment::kLeft;
    std::uint8_t rank = 0;   // the entry number, 1 on, of a name, value or place
    std::uint16_t days = 0;  // the period's days; 0 for the users' whole time
  };

  // Parses the art, the bytes left once what follows a 0x1A, or a SAUCE record and its comments,
  // is off.
  Template(std::string_view art, std::string_view label);
  // Set the piece's field and what follows from it, or its format's alignment, width and filler
  // (kept in fillers_), from those parts of `placeholder`; what is wrong with them, or "".
  static std::string ReadField(std::string_view field, std::string_view placeholder, Piece& piece);
  std::string ReadFormat(std::string_view format, std::string_view placeholder, Piece& piece);
  // The text of a placeholder for these tables, before it is fitted to its width: a view of the
  // tables, of fillers_, or of `masked`, which holds a name masked or a place.
  std::string_view TextOf(const Piece& piece, const ShownTables& tables, std::string& masked) const;

  std::string art_;  // the bytes copied: the art without its placeholders, "{{" made "{"
  std::string fillers_;
  std::vector<Piece> pieces_;
  DisplayCodes codes_ = DisplayCodes::kAll;
  int deepest_rank_ = 0;
  std::vector<int> periods_;
  std::size_t output_size_ = 0;
};

}  // namespace kesdol

#endif  // KESDOL_OUTPUTS_TEMPLATE_H_

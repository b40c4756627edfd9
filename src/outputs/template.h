#ifndef KESDOL_OUTPUTS_TEMPLATE_H_
#define KESDOL_OUTPUTS_TEMPLATE_H_

// A bulletin of the sysop's own: a template file of plain text or ANSI art, in code page 437,
// whose placeholders ("{calls.1.name}", "{uploads.12.value:>5}", "{board:<40}") stand for the
// board's name, the run's date and the ranked entries, each at a width of its own, so that the
// art around them keeps its place. kesdol-templates(5) tells the language in full.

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
  // The output: the template's bytes with each placeholder replaced by its text at its width. Its
  // size is known from the template alone, and it takes time linear in it and the template's.
  std::string Render(const ShownTables& tables) const;

 private:
  enum class Field { kBoard, kDate, kTitle, kName, kValue, kPlace };
  enum class Alignment { kLeft, kRight };

  // A run of the template's bytes copied as they are, or a placeholder, in the order they stand.
  struct Piece {
    std::size_t literal_at = 0;  // the copied bytes: art_[literal_at, literal_at + literal_size)
    std::size_t literal_size = 0;
    bool placeholder = false;  // whether the placeholder's text follows the copied bytes
    Field field = Field::kBoard;
    Category category = Category::kCalls;
    int rank = 0;  // the entry number, 1 on, of a name, value or place
    int width = 0;
    Alignment alignment = Alignment::kLeft;
    std::string filler;  // what a name, value or place shows past the ranked entries
  };

  // Parses the art left once the bytes after a 0x1A, or a SAUCE record and its comments, are off.
  Template(std::string_view art, std::string_view label);
  // The text of a placeholder for these tables, before it is fitted to its width.
  std::string TextOf(const Piece& piece, const ShownTables& tables) const;

  std::string art_;
  std::vector<Piece> pieces_;
  DisplayCodes codes_ = DisplayCodes::kAll;
  int deepest_rank_ = 0;
  std::size_t output_size_ = 0;
};

}  // namespace kesdol

#endif  // KESDOL_OUTPUTS_TEMPLATE_H_

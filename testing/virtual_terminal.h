#ifndef KESDOL_TESTING_VIRTUAL_TERMINAL_H_
#define KESDOL_TESTING_VIRTUAL_TERMINAL_H_

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace kesdol::testing {

// A real terminal emulator (libvterm), UTF-8 like a current terminal, with bold shown bright as
// on a PC. Fed the bytes a program wrote to its terminal, it tells what each cell shows. Rows and
// columns count from 1; colours are PC colour numbers (0 black, 1 blue, 4 red, 8 to 15 bright),
// the terminal's default colours counting as 7 on 0, as on a PC.
class VirtualTerminal {
 public:
  explicit VirtualTerminal(int rows = 25, int columns = 80);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void Feed(std::string_view bytes);

  // The character in a cell (a blank for an empty one).
  char32_t Character(int row, int column) const;
  int Foreground(int row, int column) const;
  int Background(int row, int column) const;
  bool Blinks(int row, int column) const;
  // The row's characters in UTF-8, without trailing blanks.
  std::string RowText(int row) const;
  // `length` characters of a row from `column` on, in UTF-8.
  std::string TextAt(int row, int column, int length) const;

  int cursor_row() const;
  int cursor_column() const;
  // Whether the attributes are reset: no colour, blink, bold, underline or inverse in force for
  // the next character written.
  bool AttributesReset() const;

 private:
  VTerm* terminal_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_VIRTUAL_TERMINAL_H_

/*
 * Feeds a program's output to libvterm and reads back what the cells, the cursor and the pen hold.
 * Feed changes the terminal; the queries only look, turning positions counted from 1 into
 * libvterm's, counted from 0, and its colours into PC numbers. The screen and state belong to the
 * terminal, so one vterm_free releases them all.
 */
#include "testing/virtual_terminal.h"

#include <gtest/gtest.h>
#include <vterm.h>

namespace kesdol::testing {

namespace {

// The PC number of each of the eight basic ANSI colours: ANSI counts red as 1 and blue as 4,
// the PC the other way round.
constexpr int kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// `default_colour` stands for a cell whose colour was never set. An RGB colour fails the test and
// then counts as the default too.
int PcColour(const VTermColor& colour, int default_colour) {
  if (!VTERM_COLOR_IS_INDEXED(&colour)) {
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour))
        << "a colour outside the sixteen";
    return default_colour;
  }
  const int index = colour.indexed.idx;
  EXPECT_LT(index, 16) << "a colour outside the sixteen";
  // Bit 3 means bright in both numberings, so only the low three bits are translated: bright red,
  // ANSI 9, gives 4 + 8 = 12.
  return kPcColour[index % 8] + (index & 8);
}

void AppendUtf8(std::string& text, char32_t character) {
  const auto code = static_cast<std::uint32_t>(character);
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // U+2588, the full block, takes this branch and becomes 0xE2 0x96 0x88.
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

VTermScreenCell CellAt(const VTermScreen* screen, int rows, int columns, int row, int column) {
  VTermScreenCell cell{};
  EXPECT_TRUE(row >= 1 && row <= rows && column >= 1 && column <= columns)
      << "no cell at row " << row << ", column " << column;
  vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

}  // namespace

VirtualTerminal::VirtualTerminal(int rows, int columns)
    : terminal_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
  vterm_set_utf8(terminal_, 1);
  // With this, bold red (ESC[1;31m) is reported as index 9 and not 1, so Foreground gives 12.
  vterm_state_set_bold_highbright(vterm_obtain_state(terminal_), 1);
  screen_ = vterm_obtain_screen(terminal_);
  // The hard reset has to come before the first bytes: it sets up the empty cells and the default
  // pen.
  vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(terminal_); }

void VirtualTerminal::Feed(std::string_view bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
}

char32_t VirtualTerminal::Character(int row, int column) const {
  // Only the cell's first code point counts; combining marks after it are left out.
  const char32_t character = CellAt(screen_, rows_, columns_, row, column).chars[0];
  return character == 0 ? U' ' : character;
}

int VirtualTerminal::Foreground(int row, int column) const {
  return PcColour(CellAt(screen_, rows_, columns_, row, column).fg, 7);
}

int VirtualTerminal::Background(int row, int column) const {
  return PcColour(CellAt(screen_, rows_, columns_, row, column).bg, 0);
}

bool VirtualTerminal::Blinks(int row, int column) const {
  return CellAt(screen_, rows_, columns_, row, column).attrs.blink != 0;
}

std::string VirtualTerminal::RowText(int row) const {
  std::string text = TextAt(row, 1, columns_);
  // In a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string VirtualTerminal::TextAt(int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) AppendUtf8(text, Character(row, column + i));
  return text;
}

int VirtualTerminal::cursor_row() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.row + 1;
}

int VirtualTerminal::cursor_column() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  // After a character in the last column the cursor still counts as there, since the wrap waits
  // for the next character.
  return position.col + 1;
}

bool VirtualTerminal::AttributesReset() const {
  VTermState* state = vterm_obtain_state(terminal_);
  VTermValue value;
  for (const VTermAttr attribute : {VTERM_ATTR_BOLD, VTERM_ATTR_UNDERLINE, VTERM_ATTR_BLINK,
                                    VTERM_ATTR_REVERSE, VTERM_ATTR_ITALIC}) {
    vterm_state_get_penattr(state, attribute, &value);
    // VTermValue is a union: underline is kept as a number (its style), the others as booleans, so
    // each must be read through its own member.
    if (attribute == VTERM_ATTR_UNDERLINE ? value.number != 0 : value.boolean != 0) return false;
  }
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  // Setting colour 37 explicitly also shows as 7 in Foreground, but is not the default and so does
  // not count as reset here.
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

}  // namespace kesdol::testing

#include "bulletins/ansi_bulletin.h"

#include <string>

#include "bulletins/bulletin_layout.h"

namespace kesdol {

namespace {

// The escape sequences of the bulletin.
constexpr std::string_view kBlackBackground = "\x1b[40m";
constexpr std::string_view kEraseDisplay = "\x1b[2J";
constexpr std::string_view kCursorRight = "\x1b[1C";
constexpr std::string_view kResetBoldYellow = "\x1b[0;1;33m";
constexpr std::string_view kBoldWhite = "\x1b[1;37m";
constexpr std::string_view kResetWhite = "\x1b[0;37m";
constexpr std::string_view kBoldWhiteOnRed = "\x1b[1;37;41m";
constexpr std::string_view kBoldBlue = "\x1b[1;34m";
constexpr std::string_view kBoldYellow = "\x1b[1;33m";

// The rows of the caller's terminal where every page puts its lines.
constexpr int kTopRuleRow = 2;
constexpr int kHeadingRow = 3;
constexpr int kHeadingRuleRow = 4;
constexpr int kFirstEntryRow = 5;  // rank r stands at row r + 4
constexpr int kBottomRuleRow = 17;
constexpr int kPauseRow = 19;
constexpr int kClearRow = 20;

// Moves the cursor to column 1 of `row`.
std::string CursorToRow(int row) { return "\x1b[" + std::to_string(row) + "H"; }

// The cursor and colour of a rank's row follow the rank alone, never the row's position among
// the rows written, so a missing rank leaves its row of the page empty.
std::string RowStart(int rank) {
  return CursorToRow(kFirstEntryRow + rank - 1) + " " +
         std::string(rank % 2 == 1 ? kBoldBlue : kBoldWhite);
}

// Rows 2 to 17 of a page: rules, the heading on red, the rows by rank, the closing rule.
void AppendBlock(std::string& bytes, const BulletinBlock& block, const TopTables& top_tables) {
  AppendLine(bytes, {CursorToRow(kTopRuleRow), kResetWhite, kBoxRule});
  AppendLine(bytes, {CursorToRow(kHeadingRow), kBoldWhiteOnRed, block.heading});
  AppendLine(bytes, {CursorToRow(kHeadingRuleRow), kResetWhite, kBoxRule});
  for (const int rank : RanksShown(block, top_tables)) {
    AppendLine(bytes, {RowStart(rank), RowEntries(block, top_tables, rank)});
  }
  AppendLine(bytes, {CursorToRow(kBottomRuleRow), kResetWhite, kBoxRule});
}

}  // namespace

std::string AnsiBulletinBytes(std::string_view board_name, const TopTables& top_tables) {
  std::string bytes;
  AppendLine(bytes, {kBlackBackground, kEraseDisplay, kCursorRight, kResetBoldYellow, board_name,
                     kBoldWhite, kTitleSuffix});
  AppendBlock(bytes, kCallsMessagesBlock, top_tables);
  AppendLine(bytes, {CursorToRow(kPauseRow), kBoldWhite, kPauseMacro});
  AppendLine(bytes, {CursorToRow(kClearRow), kBoldWhite, kClearMacro});
  // The second page has no title and no erase: the board clears the caller's terminal at the
  // macro above.
  AppendBlock(bytes, kUploadsDownloadsBlock, top_tables);
  // The footer, the blank line and the pause follow the closing rule on rows 18 to 20. The
  // footer drops its last blank, so that it ends with the maker's name.
  AppendLine(bytes, {kBoldYellow, kBulletinFooter.substr(0, kBulletinFooter.size() - 1)});
  AppendLine(bytes, {" "});
  AppendLine(bytes, {kBoldWhite, kPauseMacro});
  return bytes;
}

void WriteAnsiBulletin(const Configuration& configuration, const TopTables& top_tables,
                       ClearedFolders& folders) {
  WriteBulletinFile(configuration.ansi_bulletin_path,
                    AnsiBulletinLabel(configuration.ansi_bulletin_path),
                    AnsiBulletinBytes(configuration.board_name, top_tables), folders);
}

}  // namespace kesdol

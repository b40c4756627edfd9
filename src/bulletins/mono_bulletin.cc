/*
 * Builds the plain-text bulletin as one string and writes it out. MonoBulletinBytes sets the two
 * blocks between the title and the closing lines, and WriteMonoBulletin passes the result to
 * WriteBulletinFile with the configured path and its label.
 */
#include "bulletins/mono_bulletin.h"

#include "bulletins/bulletin_layout.h"

namespace kesdol {

namespace {

// A rule, the heading, a rule, then one row per rank shown.
void AppendBlock(std::string& bytes, const BulletinBlock& block, const TopTables& top_tables) {
  AppendLine(bytes, {kBoxRule});
  AppendLine(bytes, {block.heading});
  AppendLine(bytes, {kBoxRule});
  for (const int rank : RanksShown(block, top_tables)) {
    // The blank, an entry of 35 bytes, the gap of 4 and another 35 make 75 columns, under a rule
    // of 76.
    AppendLine(bytes, {" ", RowEntries(block, top_tables, rank)});
  }
}

}  // namespace

std::string MonoBulletinBytes(std::string_view board_name, const TopTables& top_tables) {
  std::string bytes;
  AppendLine(bytes, {" ", board_name, kTitleSuffix});
  AppendBlock(bytes, kCallsMessagesBlock, top_tables);
  AppendBlock(bytes, kUploadsDownloadsBlock, top_tables);
  // AppendBlock writes no rule after its rows: the second block's first rule closes the first
  // block, and this one closes the second.
  AppendLine(bytes, {kBoxRule});
  AppendLine(bytes, {kBulletinFooter});
  AppendLine(bytes, {" "});
  AppendLine(bytes, {kPauseMacro});
  return bytes;
}

void WriteMonoBulletin(const Configuration& configuration, const TopTables& top_tables,
                       ClearedFolders& folders) {
  WriteBulletinFile(configuration.mono_bulletin_path,
                    MonoBulletinLabel(configuration.mono_bulletin_path),
                    MonoBulletinBytes(configuration.board_name, top_tables), folders);
}

}  // namespace kesdol

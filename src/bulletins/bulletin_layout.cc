/*
 * Lays out what both bulletins share, from the choice of ranks to the finished file. A writer
 * takes a block's ranks from RanksShown, gets each row's text from RowEntries, collects lines
 * through AppendLine and hands the complete string to WriteBulletinFile.
 */
#include "bulletins/bulletin_layout.h"

#include <algorithm>

#include "text/text.h"
#include "text/text_file.h"

namespace kesdol {

bool EntryPresent(const TopTable::value_type& entry) { return CompareText(entry.View(), " ") > 0; }

std::vector<int> RanksShown(const BulletinBlock& block, const TopTables& top_tables) {
  std::vector<int> ranks;
  for (int rank = 1; rank <= kShownRanks; ++rank) {
    // Each rank is tested by itself, without stopping at a gap: with rank 2 absent, 1 and 3 are
    // still listed.
    if (EntryPresent(top_tables[block.left][rank])) ranks.push_back(rank);
  }
  return ranks;
}

std::string RowEntries(const BulletinBlock& block, const TopTables& top_tables, int rank) {
  std::string row(top_tables[block.left][rank].View());
  row.append(kColumnGap);
  row.append(top_tables[block.right][rank].View());
  // One byte replaces one byte, so the columns keep their width.
  std::replace(row.begin(), row.end(), '@', '?');
  return row;
}

void AppendLine(std::string& bytes, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) bytes.append(piece);
  bytes.append("\r\n");
}

void WriteBulletinFile(std::string_view path, std::string_view name, std::string_view bytes,
                       ClearedFolders& folders) {
  OutputFile file = OpenReplace(path, name, folders);
  file.WriteText(bytes);
  file.CloseFile();
}

}  // namespace kesdol

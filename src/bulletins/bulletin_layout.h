#ifndef KESDOL_BULLETINS_BULLETIN_LAYOUT_H_
#define KESDOL_BULLETINS_BULLETIN_LAYOUT_H_

// What the MONO and ANSI writers share: the texts of both bulletins and their two blocks of two
// columns, and the functions that lay them out alike (which ranks of a block are written as rows,
// the entries of a row, a line with its CR LF) and write a bulletin's file whole.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "board/category.h"
#include "board/display_macros.h"
#include "platform/replacement.h"
#include "rank/top_table.h"

namespace kesdol {

// The double horizontal line of code page 437, 76 times.
inline constexpr std::string_view kBoxRule =
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
inline constexpr std::string_view kTitleSuffix = " - Top Users Statistics!";
inline constexpr std::string_view kCallsMessagesHeading =
    "             TOTAL CALLS                           TOTAL MESSAGES           ";
inline constexpr std::string_view kUploadsDownloadsHeading =
    "            TOTAL UPLOADS                         TOTAL DOWNLOADS           ";
inline constexpr std::string_view kColumnGap = "    ";
inline constexpr std::string_view kBulletinFooter =
    " Kestrelwandoolix  (v 1.0)                                      Norvelgrath ";

// Both bulletins list ranks 1 to 12 of each category.
inline constexpr int kShownRanks = 12;

// One block of a bulletin: a heading over two columns of top-table entries, rank by rank.
struct BulletinBlock {
  std::string_view heading;
  Category left;   // its entries decide which ranks are written
  Category right;  // its entries are written whatever they hold
};

inline constexpr BulletinBlock kCallsMessagesBlock{kCallsMessagesHeading, Category::kCalls,
                                                   Category::kMessages};
inline constexpr BulletinBlock kUploadsDownloadsBlock{kUploadsDownloadsHeading, Category::kUploads,
                                                      Category::kDownloads};

// Whether a top-table entry is written as a row: it compares greater than a single blank, that
// is, its first byte is 0x20 or higher. A ranked line begins with a blank; an entry never filled
// begins with NUL.
bool EntryPresent(const TopTable::value_type& entry);

// The ranks of `block` that are written as rows, in rank order: those whose left entry is
// present. The right entry is never tested.
std::vector<int> RanksShown(const BulletinBlock& block, const TopTables& top_tables);

// The body of a row: the left entry of `rank`, kColumnGap and the right entry, every byte as held
// but "@", written as "?". The board acts on its display macros (kPauseMacro, kClearMacro and the
// like) wherever a bulletin holds them, and a caller chooses their own name.
std::string RowEntries(const BulletinBlock& block, const TopTables& top_tables, int rank);

// Appends the pieces end to end and the CR LF that ends every line of a bulletin.
void AppendLine(std::string& bytes, std::initializer_list<std::string_view> pieces);

// Replaces the file at `path` whole with `bytes`, through a temporary file renamed in place, so a
// failed write leaves the board's previous bulletin as it was; its reasons name it `name`. Each
// bulletin is assembled whole in memory first (a few kilobytes beside the board's name), so that
// its bytes can be checked without the disk. `folders` holds the folders the run's replacements
// have cleared (see Replacement).
void WriteBulletinFile(std::string_view path, std::string_view name, std::string_view bytes,
                       ClearedFolders& folders);

}  // namespace kesdol

#endif  // KESDOL_BULLETINS_BULLETIN_LAYOUT_H_

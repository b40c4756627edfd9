#ifndef KESDOL_BULLETINS_ANSI_BULLETIN_H_
#define KESDOL_BULLETINS_ANSI_BULLETIN_H_

#include <string>
#include <string_view>

#include "configuration/configuration.h"
#include "platform/replacement.h"
#include "rank/top_table.h"

namespace kesdol {

// The bytes of the colour bulletin, two pages for an ANSI terminal of 80 x 25: the calls and
// messages block, the pause and clear-screen macros, then the uploads and downloads block with
// the footer and a last pause. Every line but the footer's three is placed by a cursor sequence;
// the rows of a block stand at rows 5 to 16 of the caller's terminal by rank, odd ranks blue and
// even ranks white.
std::string AnsiBulletinBytes(std::string_view board_name, const TopTables& top_tables);

// Writes the colour bulletin to the configured ANSI bulletin path, replacing the file whole.
void WriteAnsiBulletin(const Configuration& configuration, const TopTables& top_tables,
                       ClearedFolders& folders);

}  // namespace kesdol

#endif  // KESDOL_BULLETINS_ANSI_BULLETIN_H_

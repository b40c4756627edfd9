#ifndef KESDOL_BULLETINS_MONO_BULLETIN_H_
#define KESDOL_BULLETINS_MONO_BULLETIN_H_

#include <string>
#include <string_view>

#include "configuration/configuration.h"
#include "platform/replacement.h"
#include "rank/top_table.h"

namespace kesdol {

// The bytes of the plain-text bulletin: the board's title, the calls and messages block, the
// uploads and downloads block, the footer and the pause macro, CR LF after every line.
std::string MonoBulletinBytes(std::string_view board_name, const TopTables& top_tables);

// Writes the plain-text bulletin to the configured MONO bulletin path, replacing the file whole.
void WriteMonoBulletin(const Configuration& configuration, const TopTables& top_tables,
                       ClearedFolders& folders);

}  // namespace kesdol

#endif  // KESDOL_BULLETINS_MONO_BULLETIN_H_

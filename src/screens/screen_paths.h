#ifndef KESDOL_SCREENS_SCREEN_PATHS_H_
#define KESDOL_SCREENS_SCREEN_PATHS_H_

#include <span>

#include "run/configuration.h"

namespace kesdol {

// Refuses a screen path that names a file the board or the run keeps, under any name or through a
// link: a screen written over the user file or "kesdol.cfg" would destroy the board's data, and
// one written over a work file would be deleted at the end of a run that reports success. Either
// is a RunError, raised before a screen is written. Both screens may share one path.
void CheckScreenPaths(const Configuration& configuration, std::span<const char* const> work_files);

}  // namespace kesdol

#endif  // KESDOL_SCREENS_SCREEN_PATHS_H_

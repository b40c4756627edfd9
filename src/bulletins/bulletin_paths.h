#ifndef KESDOL_BULLETINS_BULLETIN_PATHS_H_
#define KESDOL_BULLETINS_BULLETIN_PATHS_H_

#include "configuration/configuration.h"

namespace kesdol {

// Refuses a bulletin path that names a file the board or the run keeps, under any name or through
// a link: a bulletin written over the user file or "kesdol.cfg" would destroy the board's data,
// and one written over a work file would be deleted at the end of a run that reports success.
// Either is a RunError, raised before a bulletin is written. Both bulletins may share one path.
void CheckBulletinPaths(const Configuration& configuration);

}  // namespace kesdol

#endif  // KESDOL_BULLETINS_BULLETIN_PATHS_H_

#ifndef KESDOL_CONFIGURATION_KEPT_FILES_H_
#define KESDOL_CONFIGURATION_KEPT_FILES_H_

#include "configuration/configuration.h"
#include "configuration/output_requests.h"

namespace kesdol {

// The files the board and the run keep, which a path of kesdol.cfg must not name for the run to
// write or to read as its users, under any name or through a link. Each check is a RunError
// naming the path by its setting's label and the file it leads to, raised before the run touches
// what the path names.

// Refuses a user file that is one of the work files: the run would remove, rewrite and at last
// delete the board's users.
void CheckUserFilePath(const Configuration& configuration);

// Refuses a bulletin path that leads to the user file or "kesdol.cfg", which a bulletin written
// there would destroy, or to a work file, which the run deletes at the end of a run that reports
// success. Both bulletins may share one path.
void CheckBulletinPaths(const Configuration& configuration);

// Refuses an output path (of --template or --json) that leads to the user file, "kesdol.cfg", a
// template, a bulletin, a work file or another output. A file not yet written is found by none
// of them, and is compared by its path with the bulletins' and the other outputs'.
void CheckOutputPaths(const Configuration& configuration, const OutputRequests& requests);

}  // namespace kesdol

#endif  // KESDOL_CONFIGURATION_KEPT_FILES_H_

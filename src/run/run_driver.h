#ifndef KESDOL_RUN_RUN_DRIVER_H_
#define KESDOL_RUN_RUN_DRIVER_H_

#include "configuration/output_requests.h"

namespace kesdol {

// Runs the whole job in the current directory, from "kesdol.cfg" to both bulletins and the
// outputs asked for, and returns the exit status: 0 after a successful run, 1 after the error
// exit.
int RunProgram(const OutputRequests& requests);

// Does what `kesdol --check` does: reads "kesdol.cfg", the user file and the templates, checks
// the paths and folders of the bulletins and outputs and prints what a run would do, under the
// run's lock but writing and removing nothing; returns 0, or 1 after the reason a run would give
// on standard error.
int CheckProgram(const OutputRequests& requests);

}  // namespace kesdol

#endif  // KESDOL_RUN_RUN_DRIVER_H_

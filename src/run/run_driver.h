#ifndef KESDOL_RUN_RUN_DRIVER_H_
#define KESDOL_RUN_RUN_DRIVER_H_

namespace kesdol {

// Runs the whole job in the current directory, from "kesdol.cfg" to both bulletins, and returns
// the exit status: 0 after a successful run, 1 after the error exit.
int RunProgram();

// Does what `kesdol --check` does: reads "kesdol.cfg" and the user file, checks the bulletins'
// paths and folders and prints what a run would do, under the run's lock but writing and
// removing nothing; returns 0, or 1 after the reason a run would give on standard error.
int CheckProgram();

}  // namespace kesdol

#endif  // KESDOL_RUN_RUN_DRIVER_H_

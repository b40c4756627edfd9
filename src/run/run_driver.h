#ifndef KESDOL_RUN_RUN_DRIVER_H_
#define KESDOL_RUN_RUN_DRIVER_H_

namespace kesdol {

// Runs the whole job in the current directory, from "kesdol.cfg" to both bulletins, and returns
// the exit status: 0 after a successful run, 1 after the error exit.
int RunProgram();

}  // namespace kesdol

#endif  // KESDOL_RUN_RUN_DRIVER_H_

#ifndef KESDOL_VIEW_VIEW_DRIVER_H_
#define KESDOL_VIEW_VIEW_DRIVER_H_

namespace kesdol {

// Runs kesdol-view with its command line and returns its exit status: 0 when every file was shown
// (or the viewing ended by a key), written out or drawn, 1 after a failure, 2 for a command line
// it cannot use; a failure is reported in one line on standard error ("kesdol-view: REASON").
// Every file is read before anything is shown or written.
int RunViewer(int argc, char** argv);

}  // namespace kesdol

#endif  // KESDOL_VIEW_VIEW_DRIVER_H_

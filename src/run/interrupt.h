#ifndef KESDOL_RUN_INTERRUPT_H_
#define KESDOL_RUN_INTERRUPT_H_

namespace kesdol {

// The signals of a run, from now on. Ctrl-C, Ctrl-\, a request to terminate or a hang-up ends the
// program by that signal once the terminal is put back (attributes reset when the console is a
// terminal, its mode restored if the error pause changed it) and a half-written bulletin's
// temporary file is removed. It is no failure of the run: no work file is deleted and no error
// screen is shown. A write into a pipe nobody reads (SIGPIPE) or past a file size limit
// (SIGXFSZ) ends nothing: the write fails, as on a full disk.
void HandleSignals(bool console_is_terminal);

}  // namespace kesdol

#endif  // KESDOL_RUN_INTERRUPT_H_

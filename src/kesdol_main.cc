// kesdol: ranks a bulletin board's users and writes the board's top-users bulletins. It takes no
// arguments; it works in the current directory, from its "kesdol.cfg".
#include "run/run_driver.h"

int main() { return kesdol::RunProgram(); }

// kesdol-view: shows kesdol's bulletins as a caller of the board sees them, or draws their pages
// as PNG pictures.
#include "view/view_driver.h"

int main(int argc, char** argv) { return kesdol::RunViewer(argc, argv); }

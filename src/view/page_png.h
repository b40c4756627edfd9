#ifndef KESDOL_VIEW_PAGE_PNG_H_
#define KESDOL_VIEW_PAGE_PNG_H_

#include <string>
#include <string_view>
#include <vector>

#include "view/bulletin.h"

namespace kesdol {

// The PNG image of one page, as SafeDisplayBytes gives it, drawn by libansilove in its 80-column
// code-page-437 font of the PC's 80 x 25 text mode. A failure of the library is a RunError.
std::string RenderPagePng(std::string_view page);

// The file that page `number` (counted from 1) is written to: PREFIX-NUMBER.png.
std::string PngPagePath(const std::string& prefix, int number);

// Renders every page of the bulletins, in order, and writes page n to PngPagePath(prefix, n);
// returns the paths written. All pages are rendered and every file is opened under a temporary
// name before the first takes its place, so a path that cannot be written leaves no PNG at all,
// and none is ever left half written.
std::vector<std::string> WritePngPages(const std::string& prefix,
                                       const std::vector<Bulletin>& bulletins);

}  // namespace kesdol

#endif  // KESDOL_VIEW_PAGE_PNG_H_

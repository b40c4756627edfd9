#ifndef KESDOL_VIEW_PAGE_PNG_H_
#define KESDOL_VIEW_PAGE_PNG_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/bulletin.h"

namespace kesdol {

// The PNG image of one page, as SafeDisplayBytes gives it, drawn by libansilove in its 80-column
// code-page-437 font of the PC's text mode as a whole 80 x 25 screen (640 x 400 pixels), so that
// the pictures of a bulletin line up. A page taller than the screen is drawn as the screen it
// ends on, its first rows scrolled off as on the caller's. A failure of the library is a
// RunError.
std::string RenderPagePng(std::string_view page);

// The bytes that draw the screen a page ends on from the top of a cleared one: the page from the
// line that ends up on the screen's top row, after the colour sequences before it (which give
// that line its colours), then a blank in the terminal's own colours in the bottom right corner,
// so that libansilove, which makes a picture as tall as its rows drawn, draws all 25 rows.
std::string WholeScreen(std::string_view page);

// The file that page `number` (counted from 1) is written to: PREFIX-NUMBER.png.
std::string PngPagePath(const std::string& prefix, int number);

// Renders every page of the bulletins, in order, and writes page n to PngPagePath(prefix, n),
// each replaced whole, so that none is ever left half written; `written` gets each path once its
// file has taken its place. The pages are drawn and written one at a time, after every file has
// been opened under its temporary name and given up again: a path that cannot be opened leaves no
// PNG at all, and only one page's picture and file are held at once.
void WritePngPages(const std::string& prefix, const std::vector<Bulletin>& bulletins,
                   const std::function<void(const std::string&)>& written);

}  // namespace kesdol

#endif  // KESDOL_VIEW_PAGE_PNG_H_

#ifndef KESDOL_VIEW_PAGE_PNG_H_
#define KESDOL_VIEW_PAGE_PNG_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/bulletin.h"

namespace kesdol {

// The PNG image of one page, as SafeDisplayBytes gives it, drawn by libansilove in its 80-column
// code-page-437 font of the PC's text mode: every row of the page's PageCanvas, 16 pixels each, so
// a page of a screen or less is a whole 80 x 25 screen (640 x 400 pixels) and a taller one is as
// tall as its rows, the rows that scrolled off the top included. A page taller than the screen is
// drawn whole, as the web page and the text show it, rather than cut where the terminal's pager
// stops: a picture is looked at by scrolling, not by keys, and the pager's stops follow the height
// of the terminal it runs on, which a file has not; so each page stays one picture, numbered as
// the web page numbers its screens. A failure of the library is a RunError.
std::string RenderPagePng(std::string_view page);

// The bytes that have libansilove draw the page's PageCanvas cell for cell: each row's 80 cells in
// turn, from the first row that scrolled off to the screen's last, with a colour sequence where
// the colours change. libansilove has no screen to scroll and goes on in the next row after the
// last column, so the canvas, which follows the page as a caller's terminal does, places every
// character.
std::string WholeCanvas(std::string_view page);

// The most rows a picture has: 65520 pixels, about as tall as image viewers open.
inline constexpr int kMaxPictureRows = 4095;

// The file that page `number` (counted from 1) is written to: PREFIX-NUMBER.png.
std::string PngPagePath(const std::string& prefix, int number);

// Renders every page of the bulletins, in order, and writes page n to PngPagePath(prefix, n),
// each replaced whole, so that none is ever left half written; `written` gets each path once its
// file has taken its place. The pages are drawn and written one at a time, after every file has
// been opened under its temporary name and given up again: a path that cannot be opened, or a page
// of more than kMaxPictureRows rows, leaves no PNG at all, and only one page's picture and file are
// held at once.
void WritePngPages(const std::string& prefix, const std::vector<Bulletin>& bulletins,
                   const std::function<void(const std::string&)>& written);

}  // namespace kesdol

#endif  // KESDOL_VIEW_PAGE_PNG_H_

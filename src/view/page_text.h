#ifndef KESDOL_VIEW_PAGE_TEXT_H_
#define KESDOL_VIEW_PAGE_TEXT_H_

#include <functional>
#include <string_view>
#include <vector>

#include "view/bulletin.h"

namespace kesdol {

// The pages of the bulletins, one after another, as UTF-8 text for a file or a pipe. Each page is
// drawn on a PageCanvas of its own, so that its lines come out at their rows and page 2 of an ANSI
// bulletin is not drawn over page 1, as it would be by writing its bytes out in order; the pauses
// pass without waiting. A form feed, the plain-text page break that pagers and printers know,
// stands before every page but the first. `write` gets the text a page at a time, so that only
// one page's text is held at once.
void WritePagesAsText(const std::vector<Bulletin>& bulletins,
                      const std::function<void(std::string_view)>& write);

}  // namespace kesdol

#endif  // KESDOL_VIEW_PAGE_TEXT_H_

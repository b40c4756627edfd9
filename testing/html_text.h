#ifndef KESDOL_TESTING_HTML_TEXT_H_
#define KESDOL_TESTING_HTML_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace kesdol::testing {

// Reads kesdol-view's web page, as it writes it or as a browser serialises the document it built
// from it (chromium --dump-dom), the way the document holds it. The markup is taken as it comes:
// "<" opens a tag up to the next ">" outside quotes, and everything else is text.

// The names of the elements the markup opens, in order ("html", "head", "meta", ...), in lower
// case; "!doctype" among them.
std::vector<std::string> ElementNames(std::string_view html);

// The text of each section element, in order: its tags left out and its character references
// decoded. Only the references of escaping (&amp; &lt; &gt; &quot; &#39;) and &nbsp; are known;
// any other fails the test.
std::vector<std::string> SectionTexts(std::string_view html);

// The text of the title element, decoded as a section's is.
std::string TitleText(std::string_view html);

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_HTML_TEXT_H_

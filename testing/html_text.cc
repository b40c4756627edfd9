/*
 * Reads markup with one scanner rather than a parser: TagEnd and TagName cut out a tag,
 * ElementTexts counts the open elements of one name and gathers the text between tags, and Decoded
 * turns the references into characters. The public functions are thin uses of these. Malformed
 * input fails the running test but still gives a result, so the loops come to an end.
 */
#include "testing/html_text.h"

#include <gtest/gtest.h>

#include <cctype>

namespace kesdol::testing {

namespace {

// The end of the tag that opens at `start`: the position after its ">", or the end of the markup.
std::size_t TagEnd(std::string_view html, std::size_t start) {
  // The quote character now open, or 0. In <p title="a>b"> the first ">" is skipped, and a '
  // between double quotes is plain text.
  char quote = 0;
  for (std::size_t at = start + 1; at < html.size(); ++at) {
    if (quote != 0) {
      if (html[at] == quote) quote = 0;
    } else if (html[at] == '"' || html[at] == '\'') {
      quote = html[at];
    } else if (html[at] == '>') {
      return at + 1;
    }
  }
  ADD_FAILURE() << "a tag without its end: " << html.substr(start, 40);
  return html.size();
}

// The name of the tag `tag` ("<section aria-label=...>" gives "section", "</div>" gives "/div").
std::string TagName(std::string_view tag) {
  std::string name;
  for (std::size_t at = 1; at < tag.size(); ++at) {
    // isspace and tolower need a value that is not negative, hence unsigned char.
    const unsigned char character = tag[at];
    // A slash right after "<" belongs to the name, a later one ends it: "</div>" gives "/div",
    // "<br/>" gives "br".
    if (std::isspace(character) || character == '>' || (character == '/' && at > 1)) break;
    name += static_cast<char>(std::tolower(character));
  }
  return name;
}

// Goes once from left to right and does not read its own output again, so "&amp;lt;" gives "&lt;"
// and not "<".
std::string Decoded(std::string_view text) {
  static const struct {
    std::string_view reference;
    std::string_view character;
  } kKnown[] = {{"&amp;", "&"},   {"&lt;", "<"},  {"&gt;", ">"},
                {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", "\u00a0"}};
  std::string decoded;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] != '&') {
      decoded += text[at++];
      continue;
    }
    bool known = false;
    for (const auto& entry : kKnown) {
      if (text.substr(at).starts_with(entry.reference)) {
        decoded += entry.character;
        at += entry.reference.size();
        known = true;
        break;
      }
    }
    if (!known) {
      ADD_FAILURE() << "an unknown character reference: " << text.substr(at, 12);
      // Keeping the "&" as text moves `at` on, without which the loop would not end.
      decoded += text[at++];
    }
  }
  return decoded;
}

// The decoded text of every element named `name`, in order.
std::vector<std::string> ElementTexts(std::string_view html, std::string_view name) {
  std::vector<std::string> texts;
  int depth = 0;  // how many elements named `name` are open
  std::string text;
  for (std::size_t at = 0; at < html.size();) {
    if (html[at] != '<') {
      // find gives npos after the last tag; min turns that into the end of the markup.
      const std::size_t end = std::min(html.find('<', at), html.size());
      if (depth > 0) text += html.substr(at, end - at);
      at = end;
      continue;
    }
    const std::size_t end = TagEnd(html, at);
    const std::string tag_name = TagName(html.substr(at, end - at));
    if (tag_name == name) ++depth;
    // --depth stands last, so it runs for a closing tag of `name` alone. An element nested in one
    // of the same name adds its text to the outer one, which is stored when depth is back at 0.
    if (tag_name.starts_with('/') && tag_name.substr(1) == name && --depth == 0) {
      texts.push_back(Decoded(text));
      text.clear();
    }
    at = end;
  }
  EXPECT_EQ(depth, 0) << "a " << name << " not closed";
  return texts;
}

}  // namespace

std::vector<std::string> ElementNames(std::string_view html) {
  std::vector<std::string> names;
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at)) {
    const std::size_t end = TagEnd(html, at);
    const std::string name = TagName(html.substr(at, end - at));
    if (!name.starts_with('/')) names.push_back(name);
    // Going on after the whole tag keeps a "<" in a quoted attribute from counting as a tag.
    at = end;
  }
  return names;
}

std::vector<std::string> SectionTexts(std::string_view html) {
  return ElementTexts(html, "section");
}

std::string TitleText(std::string_view html) {
  const std::vector<std::string> titles = ElementTexts(html, "title");
  // EXPECT_EQ does not stop the test, so the next line must cope with no title.
  EXPECT_EQ(titles.size(), 1u) << "title elements";
  return titles.empty() ? "" : titles[0];
}

}  // namespace kesdol::testing

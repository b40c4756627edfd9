#include "outputs/json_document.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/code_page.h"

namespace kesdol {

std::string JsonDocument(const ShownTables& tables, int rows) {
  // ordered_json keeps the keys in the order they are set, which is the schema's.
  nlohmann::ordered_json document = {
      {"board", Utf8FromCp437(tables.board_name)},
      {"date", tables.date},
      {"rows", rows},
  };
  nlohmann::ordered_json& categories = document["categories"] = nlohmann::ordered_json::object();
  for (const Category category : kCategories) {
    const std::vector<ShownEntry>& shown = tables[category];
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    const std::size_t depth = std::min(shown.size(), static_cast<std::size_t>(rows));
    for (std::size_t index = 0; index < depth; ++index) {
      entries.push_back({
          {"place", index + 1},
          {"name", Utf8FromCp437(shown[index].name)},
          {"value", shown[index].count},
      });
    }
    categories[std::string(CategoryWord(category))] = {{"title", CategoryTitle(category)},
                                                       {"entries", std::move(entries)}};
  }
  // JSON escapes every control character but DEL, which the board counts among them: it is
  // escaped too. The document holds 0x7F only in its strings, as no UTF-8 sequence holds it.
  std::string text = document.dump(2);
  std::string escaped;
  escaped.reserve(text.size() + 1);
  for (const char byte : text) {
    if (byte == '\x7f') {
      escaped += "\\u007f";
    } else {
      escaped += byte;
    }
  }
  return escaped + "\n";
}

}  // namespace kesdol

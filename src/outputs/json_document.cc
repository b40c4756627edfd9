#include "outputs/json_document.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/code_page.h"

namespace kesdol {

namespace {

// A category's entries, at most `rows` of them; with their places in the previous snapshot's
// table when the tables carry them (null for an entry new in it).
nlohmann::ordered_json Entries(const std::vector<ShownEntry>& shown, int rows, bool has_previous) {
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  const std::size_t depth = std::min(shown.size(), static_cast<std::size_t>(rows));
  for (std::size_t index = 0; index < depth; ++index) {
    nlohmann::ordered_json entry = {
        {"place", index + 1},
        {"name", Utf8FromCp437(shown[index].name)},
        {"value", shown[index].count},
    };
    if (has_previous) {
      entry["previous_place"] = shown[index].previous_place
                                    ? nlohmann::ordered_json(*shown[index].previous_place)
                                    : nlohmann::ordered_json(nullptr);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

std::string JsonDocument(const ShownTables& tables, int rows) {
  // ordered_json keeps the keys in the order they are set, which is the schema's.
  nlohmann::ordered_json document = {
      {"board", Utf8FromCp437(tables.board_name)},
      {"date", tables.date},
      {"rows", rows},
  };
  nlohmann::ordered_json& categories = document["categories"] = nlohmann::ordered_json::object();
  for (const Category category : kCategories) {
    categories[std::string(CategoryWord(category))] = {
        {"title", CategoryTitle(category)},
        {"entries", Entries(tables[category], rows, tables.has_previous)}};
  }
  if (!tables.periods.empty()) {
    nlohmann::ordered_json& periods = document["periods"] = nlohmann::ordered_json::array();
    for (const PeriodTables& period : tables.periods) {
      nlohmann::ordered_json shown = {
          {"days", period.days},
          {"since", period.since.empty() ? nlohmann::ordered_json(nullptr)
                                         : nlohmann::ordered_json(period.since)},
      };
      nlohmann::ordered_json& its = shown["categories"] = nlohmann::ordered_json::object();
      for (const Category category : kCategories) {
        its[std::string(CategoryWord(category))] = {
            {"title", PeriodTitle(category, period.days)},
            {"entries", Entries(period.entries[IndexOf(category)], rows, tables.has_previous)}};
      }
      periods.push_back(std::move(shown));
    }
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

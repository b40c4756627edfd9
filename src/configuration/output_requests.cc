#include "configuration/output_requests.h"

namespace kesdol {

namespace {

// The path quoted, as kesdol.cfg's paths are, and what it is with the option it came from.
std::string OptionPathLabel(std::string_view path, const char* what) {
  std::string label("\"");
  return label.append(path).append("\", ").append(what);
}

}  // namespace

std::string TemplateLabel(std::string_view path) {
  return OptionPathLabel(path, "a template (--template)");
}

std::string TemplateOutputLabel(std::string_view path) {
  return OptionPathLabel(path, "a template's output (--template)");
}

std::string JsonOutputLabel(std::string_view path) {
  return OptionPathLabel(path, "the JSON output (--json)");
}

std::string HistoryLabel(std::string_view path) {
  return OptionPathLabel(path, "the history folder (--history)");
}

std::string SnapshotLabel(std::string_view path) {
  return OptionPathLabel(path, "a snapshot (--history)");
}

}  // namespace kesdol

#ifndef KESDOL_CONFIGURATION_OUTPUT_REQUESTS_H_
#define KESDOL_CONFIGURATION_OUTPUT_REQUESTS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesdol {

// A bulletin of the sysop's own template: the template read, the output written.
struct TemplateRequest {
  std::string template_path;
  std::string output_path;
};

// What the sysop asks for beyond kesdol.cfg's two bulletins, on the command line, so that
// kesdol.cfg keeps the ten settings other programs write: bulletins of their own templates, the
// top tables as one JSON document, and a history of the users' counts. A run that asks for none
// of them is kesdol.cfg's run.
struct OutputRequests {
  std::vector<TemplateRequest> templates;
  std::optional<std::string> json_path;
  int json_rows = 12;          // entries a category, 1 to kDeepestRank
  std::vector<int> json_days;  // the periods of the JSON document, by their days
  std::optional<std::string> history_path;
  int history_days = 396;  // the days of snapshots kept: a year and a month
};

// The deepest rank an output may show, the longest period, ten years of days, and the most days
// of snapshots kept, a hundred years.
inline constexpr int kDeepestRank = 99;
inline constexpr int kLongestPeriod = 3660;
inline constexpr int kLongestHistory = 36500;

// The labels by which reasons name the paths of the options, as kesdol.cfg's are named:
// "top.tpl", a template (--template)
std::string TemplateLabel(std::string_view path);
std::string TemplateOutputLabel(std::string_view path);
std::string JsonOutputLabel(std::string_view path);
std::string HistoryLabel(std::string_view path);
std::string SnapshotLabel(std::string_view path);

}  // namespace kesdol

#endif  // KESDOL_CONFIGURATION_OUTPUT_REQUESTS_H_

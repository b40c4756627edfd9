#include "outputs/outputs.h"

#include <algorithm>

#include "bulletins/bulletin_layout.h"
#include "outputs/json_document.h"
#include "outputs/shown_tables.h"
#include "outputs/template_file.h"
#include "platform/local_date.h"

namespace kesdol {

namespace {

ShownTables TablesShown(const Configuration& configuration, const RankedLines& ranked_lines) {
  ShownTables tables{
      .board_name = configuration.board_name, .date = DateText(LocalDate()), .entries = {}};
  for (const Category category : kCategories) {
    for (const std::string& line : ranked_lines[category]) {
      tables.entries[IndexOf(category)].push_back(ShownEntryOf(line));
    }
  }
  return tables;
}

}  // namespace

std::size_t Outputs::depth() const {
  std::size_t deepest = json_path ? static_cast<std::size_t>(json_rows) : 0;
  for (const TemplateOutput& output : templates) {
    deepest = std::max(deepest, static_cast<std::size_t>(output.art.deepest_rank()));
  }
  return deepest;
}

Outputs ReadOutputs(const OutputRequests& requests) {
  Outputs outputs{
      .templates = {}, .json_path = requests.json_path, .json_rows = requests.json_rows};
  for (const TemplateRequest& request : requests.templates) {
    outputs.templates.push_back(
        {ReadTemplate(request.template_path, TemplateLabel(request.template_path)),
         request.output_path});
  }
  return outputs;
}

void WriteOutputs(const Outputs& outputs, const Configuration& configuration,
                  const RankedLines& ranked_lines) {
  if (outputs.templates.empty() && !outputs.json_path) return;
  const ShownTables tables = TablesShown(configuration, ranked_lines);
  for (const TemplateOutput& output : outputs.templates) {
    WriteBulletinFile(output.path, TemplateOutputLabel(output.path), output.art.Render(tables));
  }
  if (outputs.json_path) {
    WriteBulletinFile(*outputs.json_path, JsonOutputLabel(*outputs.json_path),
                      JsonDocument(tables, outputs.json_rows));
  }
}

}  // namespace kesdol

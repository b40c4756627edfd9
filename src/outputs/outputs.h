#ifndef KESDOL_OUTPUTS_OUTPUTS_H_
#define KESDOL_OUTPUTS_OUTPUTS_H_

// The outputs a run makes beyond the two bulletins, as the sysop asked for them on the command
// line: bulletins of the sysop's own templates and the top tables as one JSON document.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/output_requests.h"
#include "outputs/template.h"
#include "rank/ranking.h"

namespace kesdol {

struct TemplateOutput {
  Template art;
  std::string path;
};

// Every output asked for, its templates read and checked.
struct Outputs {
  std::vector<TemplateOutput> templates;
  std::optional<std::string> json_path;
  int json_rows = 0;

  // The deepest rank any of them shows; 0 when there are none.
  std::size_t depth() const;
};

// Reads and checks each template, so that a fault in one ends the run before its work begins and
// before anything is replaced; a RunError names the template, its line and column.
Outputs ReadOutputs(const OutputRequests& requests);

// Writes each output whole, as a bulletin is replaced, in the order asked: the templates', then
// the JSON document; each shows the ranked lines, the board's name and the date of the run.
void WriteOutputs(const Outputs& outputs, const Configuration& configuration,
                  const RankedLines& ranked_lines);

}  // namespace kesdol

#endif  // KESDOL_OUTPUTS_OUTPUTS_H_

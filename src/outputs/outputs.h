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
#include "history/history.h"
#include "history/snapshot.h"
#include "outputs/template.h"
#include "platform/replacement.h"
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
  std::vector<int> json_days;  // the periods the JSON document shows besides the whole time

  // The periods any of them shows, by their days.
  std::vector<int> periods() const;

  // The deepest rank any of them shows; 0 when there are none.
  std::size_t depth() const;
};

// Reads and checks each template, so that a fault in one ends the run before its work begins and
// before anything is replaced; a RunError names the template, its line and column. Periods asked
// for without a history are a RunError too.
Outputs ReadOutputs(const OutputRequests& requests);

// The history that the periods and the movements come from: its folder, the snapshot of this
// run, and the notes of the snapshots passed over. Without a folder the outputs show no period
// and no movement.
struct HistoryShown {
  History* folder = nullptr;
  const Snapshot* now = nullptr;
  std::vector<std::string>& notes;
};

// Writes each output whole, as a bulletin is replaced, in the order asked: the templates', then
// the JSON document; each shows the ranked lines, the board's name and the date of the run, and
// with a history each entry's movement since the previous snapshot and the periods asked for.
void WriteOutputs(const Outputs& outputs, const Configuration& configuration,
                  const RankedLines& ranked_lines, const HistoryShown& history,
                  ClearedFolders& folders);

}  // namespace kesdol

#endif  // KESDOL_OUTPUTS_OUTPUTS_H_

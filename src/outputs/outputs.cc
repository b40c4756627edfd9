/*
 * Turns the outputs asked for on the command line into files, in two stages. ReadOutputs parses
 * the templates and refuses periods that have no history, before anything is written. WriteOutputs
 * then has TablesShown gather one ShownTables from the ranked lines and, when there is one, the
 * history, and hands the same tables to each template and to the JSON document. Outputs::periods
 * and Outputs::depth tell TablesShown which periods to count and how many entries of each to keep.
 */
#include "outputs/outputs.h"

#include <algorithm>

#include "board/list_line.h"
#include "bulletins/bulletin_layout.h"
#include "history/standings.h"
#include "outputs/json_document.h"
#include "outputs/shown_tables.h"
#include "outputs/template_file.h"
#include "platform/local_date.h"
#include "platform/run_error.h"
#include "text/text.h"

namespace kesdol {

namespace {

// A standing's name as a list line shows it: cut to the name slot, without trailing blanks.
std::string_view SlotName(const Standing& standing) {
  return TrimRightView(standing.name.substr(0, kListNameWidth));
}

// The entry of a period's table: the name as a list line's slot holds it, the value whole.
ShownEntry PeriodEntry(const Standing& standing) {
  // previous_place stays empty here; SetPreviousPlaces fills it once the whole table stands.
  return ShownEntry{
      .name = std::string(SlotName(standing)),
      .value = std::to_string(standing.value),
      .count = standing.value,
  };
}

// Gives each entry its place in `previous`, the same table of the previous snapshot, when the
// entry is the user `ranked` holds at its place.
void SetPreviousPlaces(std::vector<ShownEntry>& entries, const std::vector<Standing>& ranked,
                       const std::vector<Standing>& previous) {
  for (std::size_t at = 0; at < entries.size() && at < ranked.size(); ++at) {
    // Entries and standings are paired by position alone, so the names must agree before a place
    // is taken over. On a mismatch the entry keeps no previous place.
    if (SlotName(ranked[at]) != entries[at].name) continue;
    // The lookup uses the record and the uncut name, not the name as the slot shows it.
    entries[at].previous_place = PlaceOf(previous, ranked[at].record, ranked[at].name);
  }
}

ShownTables TablesShown(const Outputs& outputs, const Configuration& configuration,
                        const RankedLines& ranked_lines, const HistoryShown& history) {
  ShownTables tables{.board_name = configuration.board_name,
                     .date = DateText(LocalDate()),
                     .entries = {},
                     .has_previous = false,
                     .periods = {}};
  // The whole-time tables come from the ranked lines themselves, so they are filled even without a
  // history.
  for (const Category category : kCategories) {
    for (const std::string& line : ranked_lines[category]) {
      tables.entries[IndexOf(category)].push_back(ShownEntryOf(line));
    }
  }
  // From here on both pointers are needed. Returning now leaves has_previous false and `periods`
  // empty, which a template shows as empty movements.
  if (!history.folder || !history.now) return tables;
  History& folder = *history.folder;
  const Snapshot& now = *history.now;
  // This pointer is still used after the PeriodStart calls below, so it must stay valid across
  // later calls on the same folder.
  const Snapshot* previous = folder.NewestBefore(now.date, history.notes);
  tables.has_previous = previous != nullptr;
  const Participants taking_part = TakingPart(now, configuration);
  // The empty value is never read: each use of took_part stands under a check of `previous`.
  const Participants took_part = previous ? TakingPart(*previous, configuration) : Participants{};
  if (previous) {
    for (const Category category : kCategories) {
      SetPreviousPlaces(tables.entries[IndexOf(category)],
                        Ranked(LifetimeStandings(taking_part, category)),
                        Ranked(LifetimeStandings(took_part, category)));
    }
  }
  for (const int days : outputs.periods()) {
    // May be null. The period is still added, with an empty `since`, and PeriodStandings is given
    // the null.
    const Snapshot* then = folder.PeriodStart(now.date, days, history.notes);
    PeriodTables& period = tables.periods.emplace_back();
    period.days = days;
    if (then) period.since = DateText(then->date);
    // The same number of days, counted back from the previous snapshot's date, so that a 7 day
    // table is compared with the 7 day table of that time and not with one of another length.
    const Snapshot* previous_then =
        previous ? folder.PeriodStart(previous->date, days, history.notes) : nullptr;
    for (const Category category : kCategories) {
      const std::vector<Standing> ranked = Ranked(PeriodStandings(taking_part, then, category));
      std::vector<ShownEntry>& entries = period.entries[IndexOf(category)];
      // Only the entries are cut to the depth; `ranked` stays whole and keeps the same positions,
      // which SetPreviousPlaces needs to pair the two.
      for (std::size_t at = 0; at < ranked.size() && at < outputs.depth(); ++at) {
        entries.push_back(PeriodEntry(ranked[at]));
      }
      if (previous) {
        SetPreviousPlaces(entries, ranked,
                          Ranked(PeriodStandings(took_part, previous_then, category)));
      }
    }
  }
  return tables;
}

}  // namespace

// Keeps the JSON document's periods first and adds each template period not yet listed: json_days
// {7} and a template with 30 and 7 give {7, 30}.
std::vector<int> Outputs::periods() const {
  std::vector<int> days = json_days;
  for (const TemplateOutput& output : templates) {
    for (const int period : output.art.periods()) {
      if (std::find(days.begin(), days.end(), period) == days.end()) days.push_back(period);
    }
  }
  return days;
}

// The rows count only when a JSON document is asked for: 12 rows and a template reaching rank 20
// give 20, the template alone also 20.
std::size_t Outputs::depth() const {
  std::size_t deepest = json_path ? static_cast<std::size_t>(json_rows) : 0;
  for (const TemplateOutput& output : templates) {
    deepest = std::max(deepest, static_cast<std::size_t>(output.art.deepest_rank()));
  }
  return deepest;
}

Outputs ReadOutputs(const OutputRequests& requests) {
  Outputs outputs{.templates = {},
                  .json_path = requests.json_path,
                  .json_rows = requests.json_rows,
                  .json_days = requests.json_days};
  for (const TemplateRequest& request : requests.templates) {
    outputs.templates.push_back(
        {ReadTemplate(request.template_path, TemplateLabel(request.template_path)),
         request.output_path});
  }
  // Checked after the templates are read, since the periods they use are known only then. The
  // message names the first period alone.
  if (const std::vector<int> periods = outputs.periods();
      !requests.history_path && !periods.empty()) {
    throw RunError("the outputs ask for the tables of the last " + std::to_string(periods.front()) +
                   " days, which are counted from a history of snapshots (--history DIR)");
  }
  return outputs;
}

void WriteOutputs(const Outputs& outputs, const Configuration& configuration,
                  const RankedLines& ranked_lines, const HistoryShown& history,
                  ClearedFolders& folders) {
  // Without outputs the history is not touched at all.
  if (outputs.templates.empty() && !outputs.json_path) return;
  // Built once, so all outputs of a run show the same date and the same places.
  const ShownTables tables = TablesShown(outputs, configuration, ranked_lines, history);
  // Each text is rendered in full before WriteBulletinFile is called with it.
  for (const TemplateOutput& output : outputs.templates) {
    WriteBulletinFile(output.path, TemplateOutputLabel(output.path), output.art.Render(tables),
                      folders);
  }
  if (outputs.json_path) {
    WriteBulletinFile(*outputs.json_path, JsonOutputLabel(*outputs.json_path),
                      JsonDocument(tables, outputs.json_rows), folders);
  }
}

}  // namespace kesdol

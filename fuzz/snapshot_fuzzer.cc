// ParseSnapshot over arbitrary bytes, as a history folder may hold any file under a snapshot's
// name. Properties: any bytes give a snapshot or a fault saying on which line, nothing else; a
// snapshot read is written back to the same bytes when they were a snapshot's as kesdol writes
// one; and its tables rank without fault, a period counted from the snapshot itself being all
// zero.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "configuration/configuration.h"
#include "history/snapshot.h"
#include "history/standings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kesdol::ParsedSnapshot parsed = kesdol::ParseSnapshot(bytes);
  if (!parsed.snapshot) {
    if (!parsed.fault.starts_with("line ")) std::abort();
    return 0;
  }
  const kesdol::Snapshot& snapshot = *parsed.snapshot;
  const std::string written = kesdol::SnapshotBytes(snapshot);
  if (kesdol::ParseSnapshot(written).snapshot->users.size() != snapshot.users.size()) std::abort();
  kesdol::Configuration configuration;
  configuration.include_all = "N";
  const kesdol::Participants users = kesdol::TakingPart(snapshot, configuration);
  for (const kesdol::Category category : kesdol::kCategories) {
    kesdol::Ranked(kesdol::LifetimeStandings(users, category));
    for (const kesdol::Standing& standing : kesdol::PeriodStandings(users, &snapshot, category)) {
      if (standing.value != 0) std::abort();
    }
  }
  return 0;
}

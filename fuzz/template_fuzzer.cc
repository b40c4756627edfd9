// Template::Parse over arbitrary bytes, each template rendered for two boards. Properties: any
// bytes give a template or a RunError that says where in them the fault stands, nothing else; a
// template's output is at most 255 bytes a byte of it, and its size is the template's alone,
// whatever the names it shows (so no art moves); what follows the first 0x1A is never read; and
// ReadTemplate reads a file of the bytes as Parse reads them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "outputs/template.h"
#include "outputs/template_file.h"
#include "platform/run_error.h"

namespace kesdol::fuzz {
namespace {

constexpr std::string_view kLabel = "\"in.tpl\", a template (--template)";
const char* const kFile = "in.tpl";

// A board whose every name holds every byte, "{calls.1.name}" and the display codes' introducers
// among them, with entries in each category as deep as a placeholder reaches or none; and a board
// of the same depths whose names are plain letters.
ShownTables Tables(bool hostile) {
  ShownTables tables{.board_name = hostile ? "@X1F|07\x1b[2J{board}" : "Board",
                     .date = "2027-01-01",
                     .entries = {},
                     .has_previous = false,
                     .periods = {}};
  std::string every_byte = "{calls.1.name}";
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  for (std::size_t category = 0; category < tables.entries.size(); ++category) {
    const int depth = category == 0 ? 99 : category == 1 ? 12 : category == 2 ? 1 : 0;
    for (int rank = 1; rank <= depth; ++rank) {
      const std::string name = hostile ? every_byte.substr(rank % 16, 28) : "Name";
      tables.entries[category].push_back({name, std::to_string(rank * 37), rank * 37});
    }
  }
  return tables;
}

// What a template of these bytes gives for the hostile board: its output, or its reason.
struct Outcome {
  bool refused = false;
  std::string bytes;
  bool operator==(const Outcome&) const = default;
};

Outcome Render(const Template& parsed) {
  static const ShownTables hostile = Tables(true);
  static const ShownTables plain = Tables(false);
  const std::string output = parsed.Render(hostile);
  Require(parsed.Render(plain).size() == output.size(),
          "the output's size is the template's alone");
  Require(parsed.deepest_rank() >= 0 && parsed.deepest_rank() <= 99, "entries 1 to 99");
  return Outcome{.refused = false, .bytes = output};
}

Outcome Parse(std::string_view bytes) {
  try {
    const Outcome outcome = Render(Template::Parse(bytes, kLabel));
    Require(outcome.bytes.size() <= bytes.size() * 255, "at most 255 bytes of output a byte");
    return outcome;
  } catch (const RunError& error) {
    const std::string reason = error.what();
    Require(reason.starts_with(std::string(kLabel) + ", line "), "a reason says where");
    return Outcome{.refused = true, .bytes = reason};
  }
}

Outcome Read(std::string_view bytes) {
  WriteFileBytes(kFile, bytes);
  try {
    return Render(ReadTemplate(kFile, kLabel));
  } catch (const RunError& error) {
    return Outcome{.refused = true, .bytes = error.what()};
  }
}

}  // namespace
}  // namespace kesdol::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesdol::fuzz;
  FuzzDirectory::Get().Clear();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Outcome outcome = Parse(bytes);
  Require(Read(bytes) == outcome, "a template file is read as its bytes are parsed");
  // Whatever follows a 0x1A is never read; before it, only a SAUCE record's look is read.
  const std::string_view art = bytes.substr(0, bytes.find('\x1a'));
  if (art.find("SAUCE00") == std::string_view::npos) {
    Require(Parse(std::string(bytes) + "\x1a{" + std::string(bytes)) == Parse(art),
            "nothing after the first 0x1A is read");
  }
  return 0;
}

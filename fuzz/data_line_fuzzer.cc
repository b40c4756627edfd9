// Writes a fuzzed list of texts and whole numbers as data lines and reads the file back, as the
// column files are written and read. Properties: the file holds exactly the data lines; a text
// without a double quote, NUL or 0x1A comes back from ReadField unchanged, blanks, commas, CR and
// LF included; a text without CR, LF, NUL or 0x1A comes back from ReadLine between its quotes,
// double quotes included; a number comes back as its BareNumberText, which ParseNumber and
// RoundToInteger turn into the same number; and after the last item the file is at its end.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/run_error.h"
#include "text/number_text.h"
#include "text/parse_number.h"
#include "text/round_to_integer.h"
#include "text/text_file.h"

namespace kesdol::fuzz {
namespace {

using Item = std::variant<Text, std::int32_t>;

const char* const kFile = "data.dat";

bool Holds(const Text& text, std::string_view bytes) {
  return text.find_first_of(bytes) != Text::npos;
}

// Whether ReadField gives the text back: a quote would end it early, NUL is dropped and 0x1A
// ends the file.
bool SurvivesReadField(const Text& text) { return !Holds(text, std::string("\"\0\x1a", 3)); }

// Whether ReadLine gives the quoted text back: CR or LF would end or change the line.
bool SurvivesReadLine(const Text& text) { return !Holds(text, std::string("\r\n\0\x1a", 4)); }

std::string DataLine(const Item& item) {
  if (const Text* text = std::get_if<Text>(&item)) return "\"" + *text + "\"\r\n";
  return BareNumberText(std::get<std::int32_t>(item)) + "\r\n";
}

void CheckNumber(const Text& read, std::int32_t number) {
  Require(read == BareNumberText(number), "a number comes back as its BareNumberText");
  const double value = ParseNumber(read);
  Require(value == number, "ParseNumber gives the number written");
  Require(RoundToInteger(value, IntegerWidth::k32) == number, "RoundToInteger keeps it");
}

// Reads the file back with `read` (ReadField or ReadLine) and checks every item up to the first
// one whose bytes the read is not expected to keep.
template <typename Read, typename Survives>
void ReadBack(const std::vector<Item>& items, Read read, Survives survives, bool quoted_lines) {
  InputFile file = OpenRead(kFile);
  for (const Item& item : items) {
    if (const Text* text = std::get_if<Text>(&item)) {
      if (!survives(*text)) return;
      const Text got(read(file));
      Require(got == (quoted_lines ? "\"" + *text + "\"" : *text), "a text comes back unchanged");
    } else {
      CheckNumber(Text(read(file)), std::get<std::int32_t>(item));
    }
  }
  Require(file.AtEnd(), "the file ends after its last data line");
}

}  // namespace
}  // namespace kesdol::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesdol;
  using namespace kesdol::fuzz;
  FuzzDirectory::Get().Clear();
  FuzzedDataProvider provider(data, size);
  std::vector<Item> items;
  std::string expected;
  OutputFile file = OpenWrite(kFile);
  while (provider.remaining_bytes() > 0 && items.size() < 64) {
    if (provider.ConsumeBool()) {
      items.emplace_back(provider.ConsumeIntegral<std::int32_t>());
      file.WriteDataLine(std::get<std::int32_t>(items.back()));
    } else {
      items.emplace_back(provider.ConsumeRandomLengthString(300));
      file.WriteDataLine(std::get<Text>(items.back()));
    }
    expected += DataLine(items.back());
  }
  file.CloseFile();
  Require(ReadFileBytes(kFile).bytes == expected, "the file holds exactly the data lines");

  ReadBack(
      items, [](InputFile& in) { return in.ReadField(); }, SurvivesReadField, false);
  ReadBack(
      items, [](InputFile& in) { return in.ReadLine(); }, SurvivesReadLine, true);
  return 0;
}

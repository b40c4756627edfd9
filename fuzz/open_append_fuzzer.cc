// Appends fuzzed data lines and texts to a file of arbitrary content, one opening after another,
// as the extraction pass adds each user's lines. Property: after every closing the file holds
// its earlier bytes up to where the opening starts writing (the first 0x1A among its last 128
// bytes, else its end), then the bytes written, then whatever of the earlier bytes lay beyond
// them; nothing else is changed, added or removed.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "text/number_text.h"
#include "text/text_file.h"

namespace kesdol::fuzz {
namespace {

const char* const kFile = "column.dat";

// The file's bytes after an opening for appending has written `written` over `before`.
std::string AfterAppend(const std::string& before, const std::string& written) {
  const std::size_t searched_from = before.size() - std::min<std::size_t>(before.size(), 128);
  const std::size_t mark = before.find('\x1a', searched_from);
  const std::size_t start = mark == std::string::npos ? before.size() : mark;
  std::string after = before.substr(0, start) + written;
  if (after.size() < before.size()) after += before.substr(after.size());
  return after;
}

}  // namespace
}  // namespace kesdol::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesdol;
  using namespace kesdol::fuzz;
  FuzzDirectory::Get().Clear();
  FuzzedDataProvider provider(data, size);
  const int openings = provider.ConsumeIntegralInRange(0, 6);
  const bool exists = provider.ConsumeBool();
  std::string bytes = provider.ConsumeRandomLengthString(1000);
  if (exists) WriteFileBytes(kFile, bytes);
  bytes = exists ? bytes : "";

  for (int i = 0; i < openings; ++i) {
    OutputFile file = OpenAppend(kFile, Sharing::kNotShared);
    std::string written;
    for (int piece = provider.ConsumeIntegralInRange(0, 3); piece > 0; --piece) {
      switch (provider.ConsumeIntegralInRange(0, 2)) {
        case 0: {
          const Text text = provider.ConsumeRandomLengthString(200);
          file.WriteDataLine(text);
          written += "\"" + text + "\"\r\n";
          break;
        }
        case 1: {
          const auto number = provider.ConsumeIntegral<std::int32_t>();
          file.WriteDataLine(number);
          written += BareNumberText(number) + "\r\n";
          break;
        }
        default: {
          const Text text = provider.ConsumeRandomLengthString(200);
          file.WriteText(text);
          written += text;
        }
      }
    }
    file.CloseFile();
    bytes = AfterAppend(bytes, written);
    const FileBytes now = ReadFileBytes(kFile);
    Require(now.exists && now.bytes == bytes,
            "an append keeps the bytes before its start and beyond its end");
  }
  return 0;
}

// Reads arbitrary bytes as a text file with a fuzzed sequence of AtEnd, ReadField and ReadLine.
// Properties: every read either gives a text or ends with RunError; a read at the end always
// fails and the end, once reached, stays; no text holds a NUL or the end mark 0x1A; AtEnd reads
// nothing, so asking it between reads changes no result; the reader gets through any content in
// at most one read per byte; and content repeated well past the read buffer's size is read as
// the same texts repeated, wherever the buffer's edges fall.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/run_error.h"
#include "text/text_file.h"

namespace kesdol::fuzz {
namespace {

constexpr char kEndOfFileMark = 0x1A;
// Repeated content is read across this many bytes, past the reader's first 64 KiB of a FIFO.
constexpr std::size_t kRepeatedSize = 70 * 1024;
// Shorter content would make tens of thousands of texts of each input, and slow the fuzzing
// down more than the edge's other places are worth.
constexpr std::size_t kShortestRepeated = 48;

enum class Operation { kAtEnd, kReadField, kReadLine };

struct Outcome {
  Operation operation = Operation::kAtEnd;
  bool failed = false;  // a RunError
  bool at_end = false;  // AtEnd's answer
  Text text;            // what a read gave
  bool operator==(const Outcome&) const = default;
};

// What a read gave as the reader gave it, a view into the file's content, beside a copy taken at
// once: later reads must leave it as it was.
struct Given {
  std::string_view view;
  Text copy;
};

const char* const kFile = "in.txt";

Outcome Perform(InputFile& file, Operation operation, std::vector<Given>* given = nullptr) {
  Outcome outcome;
  outcome.operation = operation;
  try {
    switch (operation) {
      case Operation::kAtEnd:
        outcome.at_end = file.AtEnd();
        break;
      case Operation::kReadField:
      case Operation::kReadLine: {
        const std::string_view view =
            operation == Operation::kReadField ? file.ReadField() : file.ReadLine();
        outcome.text = Text(view);
        if (given) given->push_back({view, outcome.text});
        break;
      }
    }
  } catch (const RunError&) {
    outcome.failed = true;
  }
  return outcome;
}

// Performs the reads in order, asking AtEnd before each when `ask_at_end`; gives the reads'
// outcomes only (AtEnd's own answers are checked here, not returned).
std::vector<Outcome> ReadSequence(const std::vector<Operation>& operations, bool ask_at_end) {
  InputFile file = OpenRead(kFile);
  std::vector<Outcome> outcomes;
  std::vector<Given> given;
  bool ended = false;
  for (const Operation operation : operations) {
    if (ask_at_end) {
      const bool at_end = file.AtEnd();
      Require(!ended || at_end, "the end, once reached, stays");
      ended = at_end;
    }
    Outcome outcome = Perform(file, operation, &given);
    if (operation == Operation::kAtEnd) {
      Require(!ended || outcome.at_end, "the end, once reached, stays");
      ended = outcome.at_end;
      continue;
    }
    if (ended) Require(outcome.failed, "a read at the end is a RunError");
    if (operation == Operation::kReadLine && outcome.failed) {
      Require(file.AtEnd(), "ReadLine fails only at the end");
    }
    Require(outcome.text.find('\0') == Text::npos, "no text read holds a NUL");
    Require(outcome.text.find(kEndOfFileMark) == Text::npos, "no text read holds 0x1A");
    outcomes.push_back(outcome);
  }
  for (const Given& text : given) {
    Require(text.view == text.copy, "a text read stays as it was while the file is read on");
  }
  return outcomes;
}

// Every text the reader gives from the start of the file to its end, by one kind of read.
std::vector<Text> ReadToEnd(Operation operation, std::size_t content_size) {
  InputFile file = OpenRead(kFile);
  std::vector<Text> texts;
  while (!file.AtEnd()) {
    const Outcome outcome = Perform(file, operation);
    if (outcome.failed) break;  // only blanks were left for a field
    texts.push_back(outcome.text);
    Require(texts.size() <= content_size, "every read takes at least one byte");
  }
  return texts;
}

// Content of whole lines: a read of its last line or field ends exactly at its end, so that a
// repetition starts every copy afresh. A CR right after an LF does not end a line.
bool EndsWithLineEnd(const std::string& content) {
  const std::size_t size = content.size();
  return size >= kShortestRepeated && content.compare(size - 2, 2, "\r\n") == 0 &&
         content[size - 3] != '\n' && content.find(kEndOfFileMark) == Text::npos;
}

// Requires the texts of the repeated content to be those of one copy, `copies` times over.
void RequireRepeated(const std::vector<Text>& once, const std::vector<Text>& repeated,
                     std::size_t copies, std::string_view property) {
  Require(repeated.size() == once.size() * copies, property);
  for (std::size_t i = 0; i < repeated.size(); ++i) {
    Require(repeated[i] == once[i % once.size()], property);
  }
}

void CheckRepeated(const std::string& content) {
  const std::size_t copies = kRepeatedSize / content.size() + 1;
  std::string repeated;
  for (std::size_t i = 0; i < copies; ++i) repeated += content;

  WriteFileBytes(kFile, content);
  const std::vector<Text> lines = ReadToEnd(Operation::kReadLine, content.size());
  // A quote runs a field on to the next quote, which may stand in the next copy.
  const bool fields_repeat = content.find('"') == std::string::npos;
  const std::vector<Text> fields =
      fields_repeat ? ReadToEnd(Operation::kReadField, content.size()) : std::vector<Text>();

  WriteFileBytes(kFile, repeated);
  RequireRepeated(lines, ReadToEnd(Operation::kReadLine, repeated.size()), copies,
                  "repeated content gives repeated lines");
  if (!fields_repeat) return;
  RequireRepeated(fields, ReadToEnd(Operation::kReadField, repeated.size()), copies,
                  "repeated content gives repeated fields");
}

}  // namespace
}  // namespace kesdol::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesdol::fuzz;
  FuzzDirectory::Get().Clear();
  FuzzedDataProvider provider(data, size);
  const bool repeat = provider.ConsumeBool();
  std::vector<Operation> operations(provider.ConsumeIntegralInRange<std::size_t>(0, 40));
  for (Operation& operation : operations) {
    operation =
        provider.PickValueInArray({Operation::kAtEnd, Operation::kReadField, Operation::kReadLine});
  }
  const std::string content = provider.ConsumeRemainingBytesAsString();
  WriteFileBytes(kFile, content);

  const int descriptors = OpenDescriptorCount();
  Require(ReadSequence(operations, false) == ReadSequence(operations, true),
          "AtEnd between reads changes no result");
  ReadToEnd(Operation::kReadLine, content.size());
  ReadToEnd(Operation::kReadField, content.size());
  if (repeat && EndsWithLineEnd(content)) CheckRepeated(content);
  Require(OpenDescriptorCount() == descriptors, "every file read is closed again");
  return 0;
}

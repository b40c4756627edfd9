// ReadConfiguration over an arbitrary "kesdol.cfg" and over files written from ten fuzzed
// settings. Properties: any file gives ten settings or a RunError, nothing else, and leaves no
// file open; what follows an end mark 0x1A is never read; ten settings written one a line, each
// quoted or plain as it allows, come back exactly, whatever follows the tenth line, unless the
// file begins with a byte-order mark of UTF-8 or UTF-16, which is a RunError.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "configuration/configuration.h"
#include "fuzz/fuzz_support.h"
#include "platform/run_error.h"

namespace kesdol::fuzz {
namespace {

using Settings = std::array<Text, 10>;

Settings SettingsOf(const Configuration& configuration) {
  return {configuration.board_name,         configuration.excluded_names[0],
          configuration.excluded_names[1],  configuration.excluded_names[2],
          configuration.excluded_names[3],  configuration.user_file_path,
          configuration.mono_bulletin_path, configuration.ansi_bulletin_path,
          configuration.name_source,        configuration.include_all};
}

// The settings read from a kesdol.cfg of these bytes, or nullopt for a RunError.
std::optional<Settings> Read(std::string_view bytes) {
  WriteFileBytes(kConfigurationFile, bytes);
  const int descriptors = OpenDescriptorCount();
  std::optional<Settings> settings;
  try {
    settings = SettingsOf(ReadConfiguration());
  } catch (const RunError&) {
  }
  Require(OpenDescriptorCount() == descriptors, "reading the configuration leaves no file open");
  return settings;
}

// A setting as a sysop could write it on a line of its own: between double quotes when it holds
// none, else bare, without the bytes that would end a bare value or be dropped from its ends.
// The setting is changed to what the line holds.
std::string LineFor(Text& setting) {
  std::erase_if(setting, [](char byte) { return byte == '\0' || byte == '\x1a'; });
  if (setting.find('"') == Text::npos) return "\"" + setting + "\"\r\n";
  std::erase_if(setting, [](char byte) { return byte == ',' || byte == '\r' || byte == '\n'; });
  setting.erase(0, setting.find_first_not_of(" \t\""));
  setting.erase(setting.find_last_not_of(' ') + 1);
  return setting + "\r\n";
}

}  // namespace
}  // namespace kesdol::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesdol;
  using namespace kesdol::fuzz;
  FuzzDirectory::Get().Clear();
  FuzzedDataProvider provider(data, size);
  if (provider.ConsumeBool()) {
    const std::string bytes = provider.ConsumeRemainingBytesAsString();
    const std::optional<Settings> settings = Read(bytes);
    Require(Read(bytes + "\x1a" + bytes) == settings, "nothing after 0x1A is read");
    return 0;
  }
  Settings written;
  std::string bytes;
  for (Text& setting : written) {
    setting = provider.ConsumeRandomLengthString(100);
    bytes += LineFor(setting);
  }
  bytes += provider.ConsumeRemainingBytesAsString();
  const bool marked = bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
                      bytes.starts_with("\xFE\xFF");
  Require(Read(bytes) == (marked ? std::nullopt : std::optional<Settings>(written)),
          "ten settings one a line come back as written, unless a byte-order mark begins them");
  return 0;
}

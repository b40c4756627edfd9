#include "outputs/template_file.h"

#include <cstdint>
#include <string>

#include "platform/run_error.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

void CheckSize(std::uint64_t size, std::string_view label) {
  if (size > kLargestTemplate) {
    throw RunError(std::string(label) + " holds " + std::to_string(size) +
                   " bytes, more than the 16 MiB a template may hold");
  }
}

}  // namespace

Template ReadTemplate(std::string_view path, std::string_view label) {
  InputFile file = OpenRead(path, label);
  // A regular file is refused before it is read; a FIFO's or a device's reading has a bound of
  // its own, and a file that grew while it was read is refused after.
  CheckSize(file.Status().size, label);
  std::string bytes(file.Content());
  CheckSize(bytes.size(), label);
  // The content stops short of a 0x1A; Parse is given the mark too where the file holds one, so
  // that what follows it (a SAUCE record) is dropped as the file has it, and nothing before it.
  bytes += '\x1a';
  if (!file.BeginsWith(bytes)) bytes.pop_back();
  return Template::Parse(bytes, label);
}

}  // namespace kesdol

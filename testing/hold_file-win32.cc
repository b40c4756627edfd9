// hold_file.exe PATH SHARING: opens the file PATH for reading, as a node of the board opens a
// bulletin to show it, sharing it with others for what SHARING names ("r" reading, "w" writing,
// "d" deleting, "-" nothing), says "held" on standard output, and keeps it open until standard
// input ends. For the tests of files in use under Wine.
#include <windows.h>

#include <cstdio>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/windows_api.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hold_file PATH SHARING\n");
    return 2;
  }
  DWORD sharing = 0;
  for (const char letter : std::string_view(argv[2])) {
    if (letter == 'r') sharing |= FILE_SHARE_READ;
    if (letter == 'w') sharing |= FILE_SHARE_WRITE;
    if (letter == 'd') sharing |= FILE_SHARE_DELETE;
  }
  const kesdol::Descriptor file(::CreateFileW(kesdol::WidePath(argv[1]).c_str(), GENERIC_READ,
                                              sharing, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) {
    std::fprintf(stderr, "hold_file: cannot open %s: error %lu\n", argv[1], ::GetLastError());
    return 1;
  }
  kesdol::WriteAll(kesdol::StandardOutput(), "held\n");
  char byte;
  while (std::fread(&byte, 1, 1, stdin) == 1) {
  }
  return 0;
}

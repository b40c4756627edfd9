// hold_console.exe: says "held" on standard output and stays until standard input ends: a
// process for a test's pseudo console to hold, so that the test can attach to that console
// (a console is attached to through one of its processes) and write key events into its input.
#include <windows.h>

int main() {
  DWORD count = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &count, nullptr);
  char byte = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &count, nullptr) && count > 0) {
  }
  return 0;
}

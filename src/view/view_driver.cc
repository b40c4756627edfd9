#include "view/view_driver.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/ending_signals.h"
#include "platform/run_error.h"
#include "text/text.h"
#include "view/bulletin.h"
#include "view/page_html.h"
#include "view/page_png.h"
#include "view/page_text.h"
#include "view/terminal_session.h"
#include "view/terminal_view.h"
#include "view/view_options.h"

namespace kesdol {

namespace {

// Writes to standard output through its buffer, which FlushOutput empties.
void WriteOutput(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    ThrowSystemError("cannot write to", "standard output");
  }
}

void FlushOutput() {
  if (std::fflush(stdout) != 0) ThrowSystemError("cannot write to", "standard output");
}

void View(const ViewOptions& options) {
  if (options.help) {
    WriteOutput(kViewUsage);
    FlushOutput();
    return;
  }
  if (options.version) {
    WriteOutput(kViewVersion);
    FlushOutput();
    return;
  }
  std::vector<Bulletin> bulletins;
  for (const std::string& file : options.files)
    bulletins.push_back(ReadBulletin(file, options.codes));
  // Standard input has been read to its end when it gave a file, so the keys come from the
  // terminal itself.
  const KeyInput keys = std::ranges::count(options.files, kStandardInputPath) > 0
                            ? KeyInput::kControllingTerminal
                            : KeyInput::kStandardInput;
  if (options.png_prefix) {
    WritePngPages(*options.png_prefix, bulletins,
                  [](const std::string& path) { WriteOutput(path + '\n'); });
    FlushOutput();
  } else if (options.html_file) {
    WriteHtmlPage(*options.html_file, bulletins);
  } else if (const std::optional<TerminalSize> size = DrawableTerminal(keys)) {
    TerminalSession terminal(keys);
    for (const Bulletin& bulletin : bulletins) {
      if (!ShowOnTerminal(terminal, bulletin, *size)) break;
    }
  } else {
    WritePagesAsText(bulletins, WriteOutput);
    FlushOutput();
  }
}

}  // namespace

int RunViewer(int argc, char** argv) {
  // Ctrl-C and the other ending signals end the viewer with the terminal put back and no
  // picture's or web page's temporary file left, whichever way it shows the bulletins.
  EndOnSignals(RestoreTerminal);
  // The one place of the program where a failure is caught: after the terminal has been put back.
  try {
    View(ParseViewOptions(std::vector<std::string>(argv, argv + argc)));
  } catch (const RunError& error) {
    // The reason may quote a file name or option from the command line, whose control bytes
    // would break the line or reach the terminal.
    std::fprintf(stderr, "kesdol-view: %s\n", MaskReasonControls(error.what()).c_str());
    return dynamic_cast<const UsageError*>(&error) != nullptr ? 2 : 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "kesdol-view: out of memory\n");
    return 1;
  }
  return 0;
}

}  // namespace kesdol

#include "console/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "text/descriptor.h"
#include "text/number_text.h"

namespace kesdol {

Presentation ChoosePresentation(int descriptor) {
  if (::isatty(descriptor) != 1) return Presentation::kText;
  const char* const terminal = std::getenv("TERM");
  if (terminal == nullptr || std::string_view(terminal).empty() ||
      std::string_view(terminal) == "dumb") {
    return Presentation::kText;
  }
  winsize size{};
  if (::ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_row != 0 && size.ws_col != 0 &&
      (size.ws_row < ScreenModel::kRows || size.ws_col < ScreenModel::kColumns)) {
    return Presentation::kText;
  }
  const char* const no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0' ? Presentation::kPlain : Presentation::kColour;
}

Console::Console(int descriptor, Presentation presentation) : descriptor_(descriptor) {
  if (presentation != Presentation::kText)
    presenter_.emplace(presentation == Presentation::kColour);
}

void Console::Clear() {
  screen_.Clear();
  if (!presenter_) return;
  presenter_->Clear();
  ShowChanges();
}

void Console::ShowAt(const ConsoleMessage& message) { ShowAt(message, message.text); }

void Console::ShowAt(const ConsoleMessage& message, std::int32_t number) {
  DrawLineAt(message, NumberText(number));
  ShowChangesWhenDue();
}

void Console::ShowAt(const ConsoleMessage& place, std::string_view text) {
  const unsigned long before = screen_.revision();
  DrawLineAt(place, text);
  ShowTextChanges(before);
}

void Console::Finish() {
  if (presenter_) {
    presenter_->Finish(screen_);
    WriteAll(descriptor_, presenter_->TakeOutput());
  } else {
    WriteAll(descriptor_, screen_.PlainText());
  }
}

void Console::DrawLineAt(const ConsoleMessage& place, std::string_view text) {
  screen_.SetColour(place.colour);
  screen_.MoveTo(place.row, place.column);
  screen_.WriteLine(text);
}

void Console::ShowChanges() {
  if (!presenter_) return;
  presenter_->Show(screen_);
  WriteAll(descriptor_, presenter_->TakeOutput());
  shown_revision_ = screen_.revision();
  last_shown_ = std::chrono::steady_clock::now();
}

void Console::ShowTextChanges(unsigned long before) {
  if (screen_.revision() != before) {
    ShowChanges();
  } else {
    ShowChangesWhenDue();
  }
}

void Console::ShowChangesWhenDue() {
  if (!presenter_ || screen_.revision() == shown_revision_) return;
  if (std::chrono::steady_clock::now() - last_shown_ < kNumberInterval) return;
  ShowChanges();
}

}  // namespace kesdol

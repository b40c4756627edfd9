#include "console/console.h"

#include <unistd.h>

#include "text/descriptor.h"
#include "text/number_text.h"

namespace kesdol {

Console::Console(int descriptor) : descriptor_(descriptor) {
  if (::isatty(descriptor) == 1) presenter_.emplace();
}

void Console::Clear() {
  screen_.Clear();
  if (!presenter_) return;
  presenter_->Clear();
  ShowChanges();
}

void Console::ShowAt(const ConsoleMessage& message) {
  const unsigned long before = screen_.revision();
  DrawLineAt(message, message.text);
  ShowTextChanges(before);
}

void Console::ShowAt(const ConsoleMessage& message, std::int32_t number) {
  DrawLineAt(message, NumberText(number));
  ShowChangesWhenDue();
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
  // The extraction pass shows the same messages again with every record. A text that is on its
  // row already, in its colour, would change no cell: writing it would only move the cursor to
  // the start of the next row (no scrolling, above the last row).
  if (place.row < ScreenModel::kRows && IsOnScreen(place, text)) {
    screen_.MoveTo(place.row + 1, 1);
  } else {
    screen_.WriteLine(text);
  }
}

bool Console::IsOnScreen(const ConsoleMessage& place, std::string_view text) const {
  if (text.size() > static_cast<std::size_t>(ScreenModel::kColumns - place.column + 1)) {
    return false;  // it would start on the next row
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (screen_.At(place.row, place.column + static_cast<int>(i)) != Cell{text[i], place.colour}) {
      return false;
    }
  }
  return true;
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

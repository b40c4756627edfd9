#include "console/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

void Console::WriteText(std::string_view text) {
  const unsigned long before = screen_.revision();
  screen_.WriteText(text);
  ShowTextChanges(before);
}

void Console::WriteLine(std::string_view text) {
  const unsigned long before = screen_.revision();
  screen_.WriteLine(text);
  ShowTextChanges(before);
}

void Console::Finish() {
  if (presenter_) {
    presenter_->Finish(screen_);
    Write(presenter_->TakeOutput());
  } else {
    Write(screen_.PlainText());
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
  const Cell* cell = &screen_.At(place.row, place.column);  // a row's cells lie side by side
  return std::all_of(text.begin(), text.end(), [&](char character) {
    return *cell++ == Cell{character, place.colour};
  });
}

void Console::ShowChanges() {
  if (!presenter_) return;
  presenter_->Show(screen_);
  Write(presenter_->TakeOutput());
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

void Console::Write(std::string_view bytes) {
  // The console only reports progress; the bulletins are the run's work. An output that fails
  // (a closed terminal, a full log disk) is given up on rather than made to end the run.
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace kesdol

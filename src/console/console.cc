/*
 * Draws each message on the screen model first, then lets the presenter, if there is one, turn the
 * model's changes into terminal output. Texts and numbers share DrawLineAt and differ in when
 * their changes are shown. Finish comes last; without a presenter it is the only step that writes.
 */
#include "console/console.h"

#include <cstdlib>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/terminal.h"
#include "text/number_text.h"

namespace kesdol {

Presentation ChoosePresentation(NativeFile output) {
  if (!ShowsEscapes(output, kLiveRows, kLiveColumns)) return Presentation::kFinalText;
  const char* const no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0' ? Presentation::kLiveNoColour
                                                    : Presentation::kLiveColour;
}

Console::Console(NativeFile output, Presentation presentation, Clock now)
    : output_(output), now_(now) {
  if (presentation != Presentation::kFinalText)
    presenter_.emplace(presentation == Presentation::kLiveColour);
}

void Console::Clear() {
  screen_.Clear();
  if (!presenter_) return;
  presenter_->Clear();
  // This also sets last_shown_, so a figure drawn 99 ms after Clear waits, while one at 100 ms is
  // shown.
  ShowChanges();
}

void Console::ShowAt(const ConsoleMessage& message) { ShowAt(message, message.text); }

void Console::ShowAt(const ConsoleMessage& message, std::int32_t number) {
  DrawLineAt(message, NumberText(number));
  ShowChangesWhenDue();
}

void Console::ShowAt(const ConsoleMessage& place, std::string_view text) {
  // Taken before drawing, so that a text that changes nothing does not push out a waiting figure
  // early.
  const unsigned long before = screen_.revision();
  DrawLineAt(place, text);
  ShowTextChanges(before);
}

void Console::Finish() {
  if (presenter_) {
    // The model already holds any figure held back by the interval, so the last one still appears.
    presenter_->Finish(screen_);
    WriteAll(output_, presenter_->TakeOutput());
    RestoreTerminalMode();
  } else {
    WriteLines(output_, screen_.PlainText());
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
  WriteAll(output_, presenter_->TakeOutput());
  shown_revision_ = screen_.revision();
  last_shown_ = now_();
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
  // No timer sends a held figure later; it waits for a call that finds it due, a changed text,
  // Clear or Finish.
  if (now_() - last_shown_ < kNumberInterval) return;
  ShowChanges();
}

}  // namespace kesdol

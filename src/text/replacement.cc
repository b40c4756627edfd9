#include "text/replacement.h"

#include "text/ending_signals.h"
#include "text/file_system.h"

namespace kesdol {

namespace {

// The replacements not yet committed. Changed only while the ending signals are held, so that
// their handler, walking it, never meets a half-linked entry.
Replacement* volatile first_pending = nullptr;

}  // namespace

std::string Replacement::TemporaryPrefix(std::string_view target) {
  const std::string_view directory = DirectoryPart(target);
  std::string prefix(directory);
  prefix.append(".").append(target.substr(directory.size())).append(".");
  return prefix;
}

void Replacement::List() {
  pending_ = true;
  next_pending_ = first_pending;
  first_pending = this;
}

Replacement::~Replacement() {
  if (pending_) Abandon();
}

void Replacement::Abandon() {
  // Removed before it leaves the list: a signal in between removes nothing that exists.
  RemoveFile(temporary_);
  Unlist();
}

void Replacement::Unlist() {
  const EndingSignalsHeld held;
  Replacement* volatile* link = &first_pending;
  while (*link != this) link = &(*link)->next_pending_;
  *link = next_pending_;
  pending_ = false;
}

void Replacement::RemoveAllPending() {
  for (Replacement* pending = first_pending; pending != nullptr; pending = pending->next_pending_) {
    RemoveFile(pending->temporary_);
  }
}

}  // namespace kesdol

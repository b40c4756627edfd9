#include "platform/replacement.h"

#include <algorithm>
#include <random>

#include "platform/ending_signals_held.h"

namespace kesdol {

namespace {

constexpr std::string_view kTemporaryStart = ".kesdol-";
// The letters and digits of a temporary file's unique part.
constexpr std::string_view kUniqueCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kUniqueLength = 8;

// The replacements not yet committed. Changed only while the ending signals are held, so that
// their handler, walking it, never meets a half-linked entry.
Replacement* volatile first_pending = nullptr;

}  // namespace

std::string TemporaryFileName() {
  static std::minstd_rand generator(TemporaryNameSeed());
  std::uniform_int_distribution<std::size_t> pick(0, kUniqueCharacters.size() - 1);
  std::string name(kTemporaryStart);
  for (std::size_t i = 0; i < kUniqueLength; ++i)
    name.push_back(kUniqueCharacters[pick(generator)]);
  return name;
}

bool IsTemporaryFileName(std::string_view name) {
  if (name.size() != kTemporaryStart.size() + kUniqueLength || !name.starts_with(kTemporaryStart))
    return false;
  const std::string_view unique = name.substr(kTemporaryStart.size());
  return std::all_of(unique.begin(), unique.end(), [](char byte) {
    return kUniqueCharacters.find(byte) != std::string_view::npos;
  });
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
  RemoveTemporaryFile();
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
    pending->RemoveTemporaryFile();
  }
}

}  // namespace kesdol

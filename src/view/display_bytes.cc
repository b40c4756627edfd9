/*
 * Splits bulletin bytes into display tokens and rebuilds a string from those a screen may get.
 * NextDisplayToken classifies whatever stands at the front of the bytes and reports its length;
 * SafeDisplayBytes calls it repeatedly, cutting each token off, until nothing is left. Tokens are
 * views into the caller's bytes, so those bytes must outlive them.
 */
#include "view/display_bytes.h"

#include <algorithm>

namespace kesdol {

namespace {

constexpr char kEscape = 0x1B;
constexpr char kDelete = 0x7F;

// The cast matters where char is signed: 0x81 would otherwise be negative, fall below 0x20 and
// count as a control byte.
bool IsControl(char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == kDelete; }
bool IsParameterByte(char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediateByte(char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool IsFinalByte(char byte) { return byte >= 0x40 && byte <= 0x7E; }

// The parameters of a sequence whose parameter bytes are digits and semicolons alone, or false.
bool ReadParameters(std::string_view bytes, std::vector<int>& parameters) {
  // One parameter exists from the start, so an empty list reads as {0} and ";7" as {0, 7}; after
  // success the vector is never empty.
  parameters.assign(1, 0);
  for (const char byte : bytes) {
    if (byte == ';') {
      parameters.push_back(0);
    } else if (byte >= '0' && byte <= '9') {
      // Clamping after each digit keeps the product at 99999 or less, so a long run of digits
      // cannot overflow int.
      parameters.back() = std::min(parameters.back() * 10 + (byte - '0'), kMaxParameter);
    } else {
      return false;
    }
  }
  return true;
}

bool IsSafeSequence(const DisplayToken& token) {
  return token.final_byte != 0 &&
         std::string_view("ABCDHfJKm").find(token.final_byte) != std::string_view::npos;
}

}  // namespace

DisplayToken NextDisplayToken(BulletinKind kind, std::string_view bytes) {
  DisplayToken token;
  if (!IsControl(bytes[0])) {
    token.bytes = bytes.substr(0, 1);
    return token;
  }
  if (kind == BulletinKind::kMono || bytes[0] != kEscape || bytes.size() < 2 || bytes[1] != '[') {
    token.kind = DisplayToken::Kind::kControl;
    token.bytes = bytes.substr(0, 1);
    return token;
  }
  std::size_t end = 2;
  while (end < bytes.size() && IsParameterByte(bytes[end])) ++end;
  const std::size_t parameters_end = end;
  while (end < bytes.size() && IsIntermediateByte(bytes[end])) ++end;
  // The token stops before the byte that does not fit: ESC [1;3 followed by 0x81 gives a broken
  // token of five bytes, and 0x81 starts the next token.
  if (end == bytes.size() || !IsFinalByte(bytes[end])) {
    token.kind = DisplayToken::Kind::kBroken;
    token.bytes = bytes.substr(0, end);
    return token;
  }
  token.kind = DisplayToken::Kind::kSequence;
  token.bytes = bytes.substr(0, end + 1);
  // Equal ends mean there were no intermediate bytes. Otherwise, or with a parameter byte such as
  // '?', final_byte stays 0 and IsSafeSequence refuses the sequence.
  if (parameters_end == end && ReadParameters(bytes.substr(2, end - 2), token.parameters)) {
    token.final_byte = bytes[end];
  } else {
    token.parameters.clear();
  }
  return token;
}

std::string SafeDisplayBytes(BulletinKind kind, std::string_view bytes) {
  std::string safe;
  safe.reserve(bytes.size());
  while (!bytes.empty()) {
    const DisplayToken token = NextDisplayToken(kind, bytes);
    // Every token holds at least one byte, so the loop always ends.
    bytes.remove_prefix(token.bytes.size());
    switch (token.kind) {
      case DisplayToken::Kind::kCharacter:
        safe.append(token.bytes);
        break;
      case DisplayToken::Kind::kControl:
        if (token.bytes[0] == '\r' || token.bytes[0] == '\n') safe.append(token.bytes);
        break;
      case DisplayToken::Kind::kSequence:
        if (IsSafeSequence(token)) safe.append(token.bytes);
        break;
      case DisplayToken::Kind::kBroken:
        break;
    }
  }
  return safe;
}

}  // namespace kesdol

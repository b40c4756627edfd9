#ifndef KESDOL_TEXT_DESCRIPTOR_H_
#define KESDOL_TEXT_DESCRIPTOR_H_

// The open files of the program, each with one owner, and the loop that writes all of a text to
// one: the system calls every file of the program goes through.

#include <string_view>
#include <utility>

namespace kesdol {

// One owner for an open file descriptor: it closes the descriptor when it goes. Move-only.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      descriptor_ = other.release();
    }
    return *this;
  }
  ~Descriptor() { Close(); }

  int get() const { return descriptor_; }
  explicit operator bool() const { return descriptor_ >= 0; }
  // Gives the descriptor up without closing it.
  int release() { return std::exchange(descriptor_, -1); }
  // Closes it now; false, with errno telling why, when the system reports a failure, which for a
  // file written may be the first news of a full disk. Closing what is closed does nothing.
  bool Close();

 private:
  int descriptor_ = -1;
};

// Writes every byte, going on after an interruption or a partial write; false, with errno telling
// why, when the rest cannot be written.
bool WriteAll(int descriptor, std::string_view bytes);

}  // namespace kesdol

#endif  // KESDOL_TEXT_DESCRIPTOR_H_

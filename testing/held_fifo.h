#ifndef KESDOL_TESTING_HELD_FIFO_H_
#define KESDOL_TESTING_HELD_FIFO_H_

#include <string>

namespace kesdol::testing {

// A FIFO in the place of a file that a run writes (the system writes such a target directly),
// which holds the run: the FIFO is made as small as the system allows, so the run blocks in the
// middle of a file longer than that until the test reads it. A real point of the run at which
// nothing else changes, to do something beside it: start another run, remove a file, kill it.
class HeldFifo {
 public:
  static constexpr int kCapacity = 4096;

  // Makes the FIFO at `path` and opens its reading end, so that the run's writing end opens at
  // once.
  explicit HeldFifo(const std::string& path);
  ~HeldFifo();
  HeldFifo(const HeldFifo&) = delete;
  HeldFifo& operator=(const HeldFifo&) = delete;

  // Waits until the FIFO is full, so that its writer is held; false after 30 seconds without.
  bool WaitUntilFull() const;
  // Reads until the writer has closed its end, and gives the bytes.
  std::string ReadToEnd();
  void Close();

 private:
  int reader_ = -1;
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_HELD_FIFO_H_

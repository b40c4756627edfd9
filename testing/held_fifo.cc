/*
 * Makes a FIFO with a small buffer, tells when a writer has filled it, and drains it to let the
 * writer go on.
 */
#include "testing/held_fifo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace kesdol::testing {

HeldFifo::HeldFifo(const std::string& path) {
  EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
  // Without O_NONBLOCK this open would wait for a writer.
  reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  EXPECT_GE(reader_, 0) << path;
  EXPECT_EQ(::fcntl(reader_, F_SETPIPE_SZ, kCapacity), kCapacity);
}

HeldFifo::~HeldFifo() { Close(); }

void HeldFifo::Close() {
  if (reader_ >= 0) ::close(reader_);
  reader_ = -1;
}

bool HeldFifo::WaitUntilFull() const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    int queued = 0;
    if (::ioctl(reader_, FIONREAD, &queued) == 0 && queued == kCapacity) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

std::string HeldFifo::ReadToEnd() {
  std::string bytes;
  pollfd waiting{reader_, POLLIN, 0};
  // The reader does not block, so poll does the waiting; 30 seconds without a byte or a hang-up
  // end the reading too.
  while (::poll(&waiting, 1, 30000) > 0) {
    char chunk[4096];
    const ssize_t got = ::read(reader_, chunk, sizeof chunk);
    if (got <= 0) break;  // the writer has closed its end
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  // The object is spent after this: later writers find no reader here.
  Close();
  return bytes;
}

}  // namespace kesdol::testing

/*
 * Checks ownership on real descriptors of /dev/null, asking the kernel rather than the Descriptor
 * whether each number is still open.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include "platform/descriptor.h"

namespace kesdol {
namespace {

// F_GETFD changes nothing and fails with EBADF for a number that is not open.
bool IsOpen(int descriptor) { return ::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF; }

int OpenNull() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(DescriptorTest, ClosesOnceWhereverItWasMoved) {
  const int first = OpenNull();
  const int second = OpenNull();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  {
    Descriptor owner(first);
    Descriptor moved(std::move(owner));
    // The move constructor took the number through release(), which left kNoFile behind.
    EXPECT_FALSE(owner);
    owner = Descriptor(second);
    // Taking the second over closes nothing; taking the first back closes the second.
    EXPECT_TRUE(IsOpen(first));
    EXPECT_TRUE(IsOpen(second));
    owner = std::move(moved);
    EXPECT_EQ(owner.get(), first);
    EXPECT_FALSE(IsOpen(second));
    EXPECT_TRUE(IsOpen(first));
    EXPECT_TRUE(owner.Close());
    EXPECT_TRUE(owner.Close());  // already closed: nothing is closed again
    EXPECT_FALSE(IsOpen(first));
  }
}

TEST(DescriptorTest, ReleaseGivesItUpOpen) {
  const int descriptor = OpenNull();
  ASSERT_GE(descriptor, 0);
  { EXPECT_EQ(Descriptor(descriptor).release(), descriptor); }
  EXPECT_TRUE(IsOpen(descriptor));
  // The unnamed owner dies at the end of this statement, which closes the descriptor that
  // release() left open above.
  Descriptor{descriptor};
  EXPECT_FALSE(IsOpen(descriptor));
}

}  // namespace
}  // namespace kesdol

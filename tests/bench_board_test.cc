// The benchmark's boards, which its figures over time are measured on: the same bytes on every
// machine and through every change of their generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ListDirectory;
using testing::ReadBytes;
using testing::ScratchDir;

// FNV-1a, 64 bits: a fingerprint of a board's user file, which is too large to keep here.
std::uint64_t Fingerprint(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char byte : bytes) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
  }
  return hash;
}

TEST(BenchBoardTest, EachBoardIsTheOneTheFiguresWereMeasuredOn) {
  struct BoardCase {
    std::string arguments;  // users and partial record
    std::size_t size;
    std::uint64_t fingerprint;
  };
  const BoardCase cases[] = {
      {"2", 512, 0x0162e43983876d81},  // fewer users than the staff accounts
      {"12 1", 3073, 0xec7980d1f1d77a0c},
      {"2339 127", 598911, 0x8b10cbfc1cf2fa32},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    ScratchDir scratch;
    const std::string command = std::string("'") + KESDOL_BENCH_BOARD_GENERATOR + "' '" +
                                scratch.path() + "' " + c.arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ListDirectory(scratch.path()),
              (std::vector<std::string>{"kesdol.cfg", "users.dat", "work_file_sizes.txt"}));
    const std::string users = ReadBytes(scratch / "users.dat");
    EXPECT_EQ(users.size(), c.size);
    EXPECT_EQ(Fingerprint(users), c.fingerprint);
    EXPECT_EQ(ReadBytes(scratch / "kesdol.cfg"),
              "Harbour Lights BBS\r\nHarbour Sysop\r\nAssistant Sysop\r\nGuest Account\r\nNew User "
              "Test\r\nusers.dat\r\ntop_mono.txt\r\ntop_ansi.txt\r\nR\r\nN\r\n");
  }
}

// The sizes of the work files that a run of the largest board writes, for the floor program.
TEST(BenchBoardTest, TheLargestBoardsWorkFileSizesStayAsTheyWere) {
  ScratchDir scratch;
  const std::string command =
      std::string("'") + KESDOL_BENCH_BOARD_GENERATOR + "' '" + scratch.path() + "' 2339 127";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(ReadBytes(scratch / "work_file_sizes.txt"),
            "ksdname.dat 37129\nksdcall.dat 10944\nksdupld.dat 7892\nksddnld.dat 10300\n"
            "ksdmess.dat 10430\nksdcout.dat 86395\nksduout.dat 86395\nksddout.dat 86395\n"
            "ksdmout.dat 86395\nksdcsor.dat 80962\nksdusor.dat 77922\nksddsor.dat 80323\n"
            "ksdmsor.dat 80456\n");
}

}  // namespace
}  // namespace kesdol

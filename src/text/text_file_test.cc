#include "text/text_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testing/scratch_dir.h"
#include "text/run_error.h"

namespace kesdol {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::FileExists;
using ::testing::HasSubstr;
using testing::ListDirectory;
using testing::ReadBytes;
using testing::ScratchDir;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::WriteBytes;

InputFile OpenBytes(const std::string& bytes) {
  WriteBytes("in.txt", bytes);
  return OpenRead("in.txt");
}

std::vector<Text> ReadAllFields(const std::string& bytes) {
  InputFile file = OpenBytes(bytes);
  std::vector<Text> fields;
  while (!file.AtEnd()) fields.push_back(file.ReadField());
  return fields;
}

std::vector<Text> ReadAllLines(const std::string& bytes) {
  InputFile file = OpenBytes(bytes);
  std::vector<Text> lines;
  while (!file.AtEnd()) lines.push_back(file.ReadLine());
  return lines;
}

// The same, each line read into one text that held a longer one before.
std::vector<Text> ReadAllLinesIntoOneText(const std::string& bytes) {
  InputFile file = OpenBytes(bytes);
  std::vector<Text> lines;
  Text line(40, '-');
  while (!file.AtEnd()) {
    file.ReadLine(line);
    lines.push_back(line);
  }
  return lines;
}

// The bytes a file holds after `write` has written it from a fresh OpenWrite and it is closed.
std::string BytesWritten(const std::function<void(OutputFile&)>& write) {
  OutputFile file = OpenWrite("out.txt");
  write(file);
  file.CloseFile();
  return ReadBytes("out.txt");
}

mode_t PermissionBits(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// Runs `work` in a child process and gives the reason of the RunError that ended it, or "" when
// it finished without one. Whatever `work` changes of its process stays in the child.
std::string ReasonInChild(const std::function<void()>& work) {
  int ends[2];
  if (::pipe(ends) != 0) {
    ADD_FAILURE() << "cannot make a pipe";
    return "";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    std::string reason;
    try {
      work();
    } catch (const RunError& error) {
      reason = error.what();
    }
    const bool told =
        ::write(ends[1], reason.data(), reason.size()) == static_cast<ssize_t>(reason.size());
    ::_exit(told ? 0 : 1);
  }
  ::close(ends[1]);
  std::string reason;
  char chunk[256];
  for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) reason.append(chunk, got);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
  return reason;
}

// Lets no file of this process grow past `limit` bytes, with SIGXFSZ ignored, so that a write
// beyond the limit fails the way it does on a full disk. For a child of ReasonInChild.
void LimitFileSize(rlim_t limit) {
  const rlimit file_size{limit, limit};
  ::setrlimit(RLIMIT_FSIZE, &file_size);
  ::signal(SIGXFSZ, SIG_IGN);
}

// ----- Reading fields

struct FieldCase {
  std::string bytes;
  std::vector<Text> fields;
};

TEST(ReadFieldTest, SplitsBytesIntoFields) {
  const FieldCase cases[] = {
      {"  Alpha Beta  ,  \"x, y\"  ,z\r\n", {"Alpha Beta", "x, y", "z"}},
      {"a,b", {"a", "b"}},
      {"a,b\r\n", {"a", "b"}},
      {"a,\r\n", {"a", ""}},
      {",a", {"", "a"}},
      {"\r\n", {""}},
      {"   \r\n", {""}},
      {"\r\nx\r\n", {"", "x"}},
      {"a\rb", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      // Quoted fields, and the bytes after their closing quote.
      {"\"ab\"cd,", {"ab", "cd"}},
      {"\"abc", {"abc"}},
      {"\"ab\"  cd", {"ab", "cd"}},
      {"\"ab\"  ,cd", {"ab", "cd"}},
      {"\"ab\"\r\ncd", {"ab", "cd"}},
      {"\"ab\"\rcd", {"ab", "cd"}},
      {"\"ab\"\ncd", {"ab", "cd"}},
      {"\"ab\"\tcd", {"ab", "cd"}},
      {"\"ab\"x\"y\"", {"ab", "x\"y\""}},
      {"\"ab\"\"cd\"", {"ab", "cd"}},
      {"\"a,b\r\nc \t\"", {"a,b\r\nc \t"}},
      {"\"a\0b\""s, {"ab"}},
      {"\"\",\"\"", {"", ""}},
      {"\"\x80\xff\"", {"\x80\xff"}},
      // Unquoted fields: NUL and LF dropped, and a CR right after dropped LFs.
      {"a\nb\r\n", {"ab"}},
      {"a\n\rb\r\n", {"ab"}},
      {"a\n\n\rb\r\nc", {"ab", "c"}},
      {"a\n\r\r\nb", {"a", "b"}},
      {"a\nb", {"ab"}},
      {"a\0b,c"s, {"ab", "c"}},
      // Leading blanks and TABs go, trailing blanks go, trailing TABs stay.
      {"\t\tx\t\r\n", {"x\t"}},
      {"x\t  \r\n", {"x\t"}},
      {"a  b  ,", {"a  b"}},
      {"\t\t\r\n", {""}},
      {"\t \"ab\"cd,e", {"ab", "e"}},
      {"\t\"a b  ", {"a b  "}},
      {"x\"y\",z", {"x\"y\"", "z"}},
      // The content ends at the first 0x1A.
      {"12\x1a"
       "34",
       {"12"}},
      {"\"ab\x1a"
       "cd\",e",
       {"ab"}},
      {"a,\x1a"
       "b",
       {"a"}},
  };
  for (const FieldCase& c : cases) {
    ScratchDir scratch;
    EXPECT_EQ(ReadAllFields(c.bytes), c.fields) << c.bytes;
  }
}

TEST(ReadFieldTest, TheByteAfterAQuotedFieldIsReadNext) {
  ScratchDir scratch;
  InputFile file = OpenBytes("\"ab\"cd\r\n\"ef\"  \"gh\"");
  EXPECT_EQ(file.ReadField(), "ab");
  EXPECT_EQ(file.ReadLine(), "cd");
  EXPECT_EQ(file.ReadField(), "ef");
  EXPECT_FALSE(file.AtEnd());
  EXPECT_EQ(file.ReadLine(), "\"gh\"");
  EXPECT_TRUE(file.AtEnd());
}

struct BlankEndCase {
  std::string bytes;
  std::vector<Text> fields;  // read before only blanks are left
};

TEST(ReadFieldTest, OnlyBlanksBeforeTheEndIsAnError) {
  const BlankEndCase cases[] = {
      {"", {}},
      {"   ", {}},
      {"a,   ", {"a"}},
      {"a\r\n  ", {"a"}},
      {"a,  \x1a"
       "b",
       {"a"}},
  };
  for (const BlankEndCase& c : cases) {
    ScratchDir scratch;
    InputFile file = OpenBytes(c.bytes);
    for (const Text& field : c.fields) EXPECT_EQ(file.ReadField(), field) << c.bytes;
    EXPECT_EQ(file.AtEnd(), c.bytes.empty()) << c.bytes;
    EXPECT_THAT([&] { file.ReadField(); },
                ThrowsMessage<RunError>(StrEq("cannot read a field past the end of in.txt")))
        << c.bytes;
  }
}

TEST(ReadFieldTest, LongFieldsComeBackWhole) {
  ScratchDir scratch;
  const std::string long_name(300, 'n');
  EXPECT_THAT(ReadAllFields(long_name + "," + long_name + "\r\n"),
              ElementsAre(long_name, long_name));
  EXPECT_THAT(ReadAllFields("\"" + long_name + "\"\r\n"), ElementsAre(long_name));

  const std::string longest(kMaxTextLength, 'x');
  EXPECT_THAT(ReadAllFields(longest + "\r\n"), ElementsAre(longest));
  EXPECT_THAT(ReadAllFields("\"" + longest + "\""), ElementsAre(longest));
  for (const std::string& bytes : {longest + "x\r\n", "\"" + longest + "x\""}) {
    InputFile file = OpenBytes(bytes);
    EXPECT_THAT([&] { file.ReadField(); },
                ThrowsMessage<RunError>(StrEq("a field of in.txt is longer than 32767 bytes")));
  }
}

// Bytes that a reading passes over without keeping them still count toward its limit, so that
// an endless input of them (a link to /dev/zero as kesdol.cfg) ends in a RunError.
TEST(ReadFieldTest, BytesDroppedCountTowardTheLimit) {
  ScratchDir scratch;
  const std::string many(kMaxTextLength + 1, ' ');
  const std::string nuls(kMaxTextLength + 1, '\0');
  for (const std::string& bytes :
       {many + "x\r\n", nuls + "x\r\n", std::string(kMaxTextLength + 1, '\n') + "x\r\n",
        "\"" + nuls + "x\"", "\"x\"" + many + ",y"}) {
    InputFile file = OpenBytes(bytes);
    EXPECT_THAT([&] { file.ReadField(); },
                ThrowsMessage<RunError>(StrEq("a field of in.txt is longer than 32767 bytes")));
  }
  const std::string half(kMaxTextLength / 2, 'x');
  EXPECT_THAT(ReadAllFields(half + nuls.substr(0, kMaxTextLength - half.size()) + "\r\n"),
              ElementsAre(half));
}

TEST(ReadLineTest, BytesDroppedCountTowardTheLimit) {
  ScratchDir scratch;
  InputFile file = OpenBytes(std::string(kMaxTextLength, '\0') + "x\r\n");
  EXPECT_THAT([&] { file.ReadLine(); },
              ThrowsMessage<RunError>(StrEq("a line of in.txt is longer than 32767 bytes")));
}

TEST(TextFileTest, AnEndlessInputEndsTheReading) {
  InputFile fields = OpenRead("/dev/zero");
  EXPECT_THAT([&] { fields.ReadField(); },
              ThrowsMessage<RunError>(StrEq("a field of /dev/zero is longer than 32767 bytes")));
  InputFile lines = OpenRead("/dev/zero");
  EXPECT_THAT([&] { lines.ReadLine(); },
              ThrowsMessage<RunError>(StrEq("a line of /dev/zero is longer than 32767 bytes")));
}

// ----- Reading lines

struct LineCase {
  std::string bytes;
  std::vector<Text> lines;
};

TEST(ReadLineTest, SplitsBytesIntoLines) {
  const LineCase cases[] = {
      {"  a, \"b\"  \r\n", {"  a, \"b\"  "}},
      {"ab\0c\r\n"s, {"abc"}},
      {"a\n\rb\r\n", {"a\n\rb"}},
      {"a\n\n\rb\r\nc", {"a\n\n\rb", "c"}},
      {"a\nb\nc", {"a\nb\nc"}},
      {"abc", {"abc"}},
      {"\r\n", {""}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"\t x\t \r\n", {"\t x\t "}},
      {"\x80\xff\r\n", {"\x80\xff"}},
      {"a\x1a\r\nb", {"a"}},
      {"a\r\n\x1a"
       "b\r\n",
       {"a"}},
  };
  for (const LineCase& c : cases) {
    ScratchDir scratch;
    EXPECT_EQ(ReadAllLines(c.bytes), c.lines) << c.bytes;
    EXPECT_EQ(ReadAllLinesIntoOneText(c.bytes), c.lines) << c.bytes;
  }
}

TEST(ReadLineTest, LongLinesComeBackWhole) {
  ScratchDir scratch;
  const std::string long_line(300, 'l');
  EXPECT_THAT(ReadAllLines(long_line + "\r\n" + long_line), ElementsAre(long_line, long_line));
  // Longer than one read of the file, so the line is gathered across reads.
  const std::string longest(kMaxTextLength, 'x');
  const std::string filler(70000, 'f');
  EXPECT_THAT(ReadAllLines(filler.substr(0, kMaxTextLength) + "\r\n" + longest),
              ElementsAre(filler.substr(0, kMaxTextLength), longest));

  InputFile file = OpenBytes(longest + "x\r\n");
  EXPECT_THAT([&] { file.ReadLine(); },
              ThrowsMessage<RunError>(StrEq("a line of in.txt is longer than 32767 bytes")));
}

TEST(ReadLineTest, ALineEndSplitBetweenTwoReadsOfTheFile) {
  // The file is read 65536 bytes at a time; here that boundary falls between a CR and its LF, and
  // between an LF and a CR right after it, which ends nothing: a line keeps both, a field neither.
  struct EdgeCase {
    std::string bytes;
    std::string at_the_edge;  // bytes 65535 and 65536
    std::vector<Text> lines;
    std::vector<Text> fields;
  };
  const std::string first(kMaxTextLength, 'a');
  const std::string second(65535 - (kMaxTextLength + 2), 'b');
  const std::string shorter(second.size() - 3, 'b');
  const EdgeCase cases[] = {
      {first + "\r\n" + second + "\r\nz", "\r\n", {first, second, "z"}, {first, second, "z"}},
      {first + "\r\n" + shorter + "\r\nc\n\rd\r\n",
       "\n\r",
       {first, shorter, "c\n\rd"},
       {first, shorter, "cd"}},
  };
  for (const EdgeCase& c : cases) {
    ScratchDir scratch;
    ASSERT_EQ(c.bytes.substr(65535, 2), c.at_the_edge);
    EXPECT_THAT(ReadAllLines(c.bytes), ElementsAreArray(c.lines));
    EXPECT_THAT(ReadAllFields(c.bytes), ElementsAreArray(c.fields));
  }
}

// ----- The end of the content

TEST(TextFileEndTest, EveryReadAfterTheEndFindsTheEndAgain) {
  const LineCase cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"\x1a", {}},
      {"ab\x1a"
       "cd\r\n",
       {"ab"}},
  };
  for (const LineCase& c : cases) {
    ScratchDir scratch;
    InputFile file = OpenBytes(c.bytes);
    for (const Text& line : c.lines) {
      EXPECT_FALSE(file.AtEnd());
      EXPECT_EQ(file.ReadLine(), line);
    }
    for (int again = 0; again < 2; ++again) {
      EXPECT_TRUE(file.AtEnd()) << c.bytes;
      EXPECT_THAT([&] { file.ReadLine(); },
                  ThrowsMessage<RunError>(StrEq("cannot read a line past the end of in.txt")));
      EXPECT_THROW(file.ReadField(), RunError) << c.bytes;
    }
  }
}

TEST(TextFileEndTest, EndStaysWhenAnotherProgramAddsToTheFile) {
  ScratchDir scratch;
  WriteBytes("shared.txt", "a\r\n");
  InputFile file = OpenRead("shared.txt");
  EXPECT_EQ(file.ReadLine(), "a");
  EXPECT_TRUE(file.AtEnd());
  std::ofstream("shared.txt", std::ios::binary | std::ios::app) << "b\r\n";
  EXPECT_TRUE(file.AtEnd());
  EXPECT_THROW(file.ReadLine(), RunError);
}

TEST(TextFileEndTest, AnEmptyLineIsNotTheEnd) {
  ScratchDir scratch;
  for (const bool by_field : {false, true}) {
    InputFile file = OpenBytes("\r\n");
    EXPECT_FALSE(file.AtEnd());
    EXPECT_EQ(by_field ? file.ReadField() : file.ReadLine(), "");
    EXPECT_TRUE(file.AtEnd());
  }
}

// ----- Writing

struct WriteCase {
  std::function<void(OutputFile&)> write;
  std::string bytes;
};

TEST(WriteTest, WritesExactlyTheBytesAsked) {
  const WriteCase cases[] = {
      {[](OutputFile&) {}, ""},
      {[](OutputFile& f) { f.WriteText("ab"); }, "ab"},
      {[](OutputFile& f) { f.WriteText("a\0\x1a\xff\n"s); }, "a\0\x1a\xff\n"s},
      {[](OutputFile& f) {
         f.WriteText(" a ");
         f.WriteText("");
         f.WriteText("b");
       },
       " a b"},
      {[](OutputFile& f) { f.WriteLine(""); }, "\r\n"},
      {[](OutputFile& f) {
         f.WriteLine(" x ");
         f.WriteLine("y");
       },
       " x \r\ny\r\n"},
      {[](OutputFile& f) { f.WriteDataLine("Bob, Jr."); }, "\"Bob, Jr.\"\r\n"},
      {[](OutputFile& f) { f.WriteDataLine(" x "); }, "\" x \"\r\n"},
      {[](OutputFile& f) { f.WriteDataLine(""); }, "\"\"\r\n"},
      {[](OutputFile& f) { f.WriteDataLine("say \"hi\""); }, "\"say \"hi\"\"\r\n"},
      {[](OutputFile& f) { f.WriteDataLine(-7); }, "-7\r\n"},
      {[](OutputFile& f) { f.WriteDataLine(0); }, "0\r\n"},
      {[](OutputFile& f) { f.WriteDataLine(123456); }, "123456\r\n"},
      {[](OutputFile& f) { f.WriteDataLine(std::int16_t{-32768}); }, "-32768\r\n"},
      {[](OutputFile& f) { f.WriteDataLine(-2147483647 - 1); }, "-2147483648\r\n"},
  };
  for (const WriteCase& c : cases) {
    ScratchDir scratch;
    EXPECT_EQ(BytesWritten(c.write), c.bytes);
  }
}

TEST(WriteTest, DataLineTextsComeBackFromReadField) {
  const Text texts[] = {"Bob, Jr.", " x ", "", "a\tb", "\x80\xff", "a\r\nb", "  ", ",", "'"};
  ScratchDir scratch;
  const std::string bytes = BytesWritten([&](OutputFile& file) {
    for (const Text& text : texts) file.WriteDataLine(text);
    file.WriteDataLine(-5);
  });
  std::vector<Text> expected(std::begin(texts), std::end(texts));
  expected.push_back("-5");
  EXPECT_EQ(ReadAllFields(bytes), expected);
}

TEST(WriteTest, LargeWritesReachTheFileWhole) {
  ScratchDir scratch;
  std::string expected;
  const std::string bytes = BytesWritten([&](OutputFile& file) {
    for (int i = 0; i < 30000; ++i) {
      const Text line = "line " + std::to_string(i);
      file.WriteLine(line);
      expected += line + "\r\n";
    }
    const std::string block(100000, 'b');
    file.WriteText(block);
    expected += block;
  });
  EXPECT_EQ(bytes, expected);
}

TEST(OpenWriteTest, ReplacesALongerFileCompletely) {
  ScratchDir scratch;
  WriteBytes("out.txt", std::string(5000, 'o') + "\x1a" + std::string(100, 'p'));
  EXPECT_EQ(BytesWritten([](OutputFile& file) { file.WriteLine("new"); }), "new\r\n");
  WriteBytes("out.txt", "old");
  EXPECT_EQ(BytesWritten([](OutputFile&) {}), "");
}

TEST(OpenWriteTest, AFileNotClosedGetsItsBytesAtTheEnd) {
  ScratchDir scratch;
  {
    OutputFile file = OpenWrite("out.txt");
    file.WriteLine("kept");
  }
  EXPECT_EQ(ReadBytes("out.txt"), "kept\r\n");
}

TEST(CloseFileTest, ClosingTwiceIsHarmless) {
  ScratchDir scratch;
  {
    OutputFile file = OpenWrite("out.txt");
    file.WriteLine("once");
    file.CloseFile();
    file.CloseFile();
  }
  EXPECT_EQ(ReadBytes("out.txt"), "once\r\n");

  InputFile file = OpenRead("out.txt");
  file.CloseFile();
  file.CloseFile();
}

// ----- Deleting

TEST(DeleteFileTest, DeletesEveryMatchOfTheWildcards) {
  struct DeleteCase {
    std::string pattern;
    std::vector<std::string> left;
  };
  const std::vector<std::string> names = {"ksdcall.dat", "ksdname.dat", "ksdname.txt",
                                          "a1.txt",      "a22.txt",     "a[1].txt"};
  const DeleteCase cases[] = {
      {"ksdname.dat", {"a1.txt", "a22.txt", "a[1].txt", "ksdcall.dat", "ksdname.txt"}},
      {"ksd*.dat", {"a1.txt", "a22.txt", "a[1].txt", "ksdname.txt"}},
      {"*", {}},
      {"*.txt", {"ksdcall.dat", "ksdname.dat"}},
      {"a?.txt", {"a22.txt", "a[1].txt", "ksdcall.dat", "ksdname.dat", "ksdname.txt"}},
      {"ksd????.dat", {"a1.txt", "a22.txt", "a[1].txt", "ksdname.txt"}},
      // Brackets are bytes of a name, not a set of characters.
      {"a[1]*", {"a1.txt", "a22.txt", "ksdcall.dat", "ksdname.dat", "ksdname.txt"}},
      {"a[1].txt", {"a1.txt", "a22.txt", "ksdcall.dat", "ksdname.dat", "ksdname.txt"}},
  };
  for (const DeleteCase& c : cases) {
    ScratchDir scratch;
    for (const std::string& name : names) WriteBytes(name, "x");
    DeleteFile(c.pattern);
    EXPECT_EQ(ListDirectory("."), c.left) << c.pattern;
  }
}

TEST(DeleteFileTest, WhatCannotBeDeletedIsAnError) {
  ScratchDir scratch;
  std::filesystem::create_directory("dir");
  WriteBytes("dir/inside.txt", "x");
  EXPECT_THAT([] { DeleteFile("dir"); },
              ThrowsMessage<RunError>(StrEq("cannot delete dir: Is a directory")));
  EXPECT_THAT(ListDirectory("dir"), ElementsAre("inside.txt"));

  // The files that match are deleted even when a directory among the matches is not.
  WriteBytes("dig.txt", "x");
  EXPECT_THAT([] { DeleteFile("di*"); },
              ThrowsMessage<RunError>(StrEq("cannot delete dir: Is a directory")));
  EXPECT_THAT(ListDirectory("."), ElementsAre("dir"));
}

// ----- The reasons a sysop reads

struct ReasonCase {
  std::function<void()> action;
  std::string reason;
};

TEST(RunErrorReasonTest, NamesTheFileAndTheSystemsText) {
  ScratchDir scratch;
  std::filesystem::create_directory("dir");
  WriteBytes("empty.txt", "");
  const ReasonCase cases[] = {
      {[] { OpenRead("missing.txt"); }, "cannot open missing.txt: No such file or directory"},
      {[] { OpenRead("nodir/a.txt"); }, "cannot open nodir/a.txt: No such file or directory"},
      {[] { OpenRead("dir"); }, "cannot read dir: Is a directory"},
      {[] { OpenWrite("nodir/a.txt"); }, "cannot create nodir/a.txt: No such file or directory"},
      {[] { OpenWrite("dir"); }, "cannot create dir: Is a directory"},
      {[] { OpenReplace("nodir/a.txt"); }, "cannot create nodir/a.txt: No such file or directory"},
      {[] { DeleteFile("missing.txt"); }, "cannot delete missing.txt: No such file or directory"},
      {[] { DeleteFile("missing*.t?t"); }, "cannot delete missing*.t?t: no file matches"},
      {[] { OpenRead("empty.txt").ReadLine(); }, "cannot read a line past the end of empty.txt"},
      {[] { OpenRead("empty.txt").ReadField(); }, "cannot read a field past the end of empty.txt"},
  };
  for (const ReasonCase& c : cases) {
    EXPECT_THAT(c.action, ThrowsMessage<RunError>(StrEq(c.reason)));
  }
  EXPECT_THAT(ListDirectory("."), ElementsAre("dir", "empty.txt"));
}

// Runs as an ordinary account when the tests run as the superuser, to whom nothing is denied.
void BecomeAnOrdinaryAccount() {
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
}

TEST(RunErrorReasonTest, AccessDeniedNamesTheFile) {
  ScratchDir scratch;
  ::chmod(".", 0755);  // an ordinary account may look into the directory, but not write it
  WriteBytes("secret.txt", "x");
  ::chmod("secret.txt", 0000);
  std::filesystem::create_directory("locked");
  WriteBytes("locked/kept.txt", "x");
  ::chmod("locked", 0555);
  const ReasonCase cases[] = {
      {[] { OpenRead("secret.txt"); }, "cannot open secret.txt: Permission denied"},
      {[] { OpenWrite("secret.txt"); }, "cannot create secret.txt: Permission denied"},
      {[] { OpenWrite("locked/new.txt"); }, "cannot create locked/new.txt: Permission denied"},
      {[] { OpenReplace("locked/kept.txt"); }, "cannot create locked/kept.txt: Permission denied"},
      {[] { DeleteFile("locked/kept.txt"); }, "cannot delete locked/kept.txt: Permission denied"},
      {[] { DeleteFile("locked/*.txt"); }, "cannot delete locked/kept.txt: Permission denied"},
  };
  for (const ReasonCase& c : cases) {
    EXPECT_EQ(ReasonInChild([&] {
                BecomeAnOrdinaryAccount();
                c.action();
              }),
              c.reason);
  }
  EXPECT_THAT(ListDirectory("locked"), ElementsAre("kept.txt"));
}

TEST(RunErrorReasonTest, NoMoreFilesCanBeOpened) {
  ScratchDir scratch;
  WriteBytes("a.txt", "x");
  const std::string reason = ReasonInChild([] {
    // The limit is lifted again as the RunError leaves: UndefinedBehaviorSanitizer checks the
    // error's type through a pipe of its own when it is caught.
    struct NoMoreFiles {
      rlimit before{};
      NoMoreFiles() {
        ::getrlimit(RLIMIT_NOFILE, &before);
        const rlimit none{0, before.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &none);
      }
      ~NoMoreFiles() { ::setrlimit(RLIMIT_NOFILE, &before); }
    } no_more_files;
    OpenRead("a.txt");
  });
  EXPECT_EQ(reason, "cannot open a.txt: Too many open files");
}

// ----- A full disk

TEST(WriteFailureTest, AFullDiskIsAnErrorAndKeepsWhatFitted) {
  ScratchDir scratch;
  const std::string reason = ReasonInChild([] {
    LimitFileSize(1000);
    OutputFile file = OpenWrite("big.txt");
    file.WriteText(std::string(200000, 'b'));
    file.CloseFile();
  });
  EXPECT_EQ(reason, "cannot write big.txt: File too large");
  EXPECT_EQ(ReadBytes("big.txt"), std::string(1000, 'b'));
}

TEST(WriteFailureTest, AFailureMayFirstBeSeenWhenClosing) {
  ScratchDir scratch;
  const std::string reason = ReasonInChild([] {
    LimitFileSize(100);
    OutputFile file = CreateWorkFile("small.txt");
    file.WriteText(std::string(500, 's'));
    ::close(::creat("buffered", 0600));  // the bytes are still held: nothing has failed yet
    file.CloseFile();
  });
  EXPECT_EQ(reason, "cannot write small.txt: File too large");
  EXPECT_TRUE(FileExists("buffered"));
  EXPECT_EQ(ReadBytes("small.txt"), std::string(100, 's'));
}

// ----- Work files

// Whatever stands at a work file's name is removed, never written through: a file outside the
// run keeps its bytes whatever kind of link to it was left there.
TEST(CreateWorkFileTest, WhatStandsAtTheNameIsReplacedNeverWrittenThrough) {
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"a longer file", [] { WriteBytes("work.dat", std::string(500, 'o')); }},
      {"a symbolic link to a file outside", [] { ::symlink("outside/victim.txt", "work.dat"); }},
      {"a symbolic link to a file not yet there", [] { ::symlink("outside/new.txt", "work.dat"); }},
      {"a hard link to a file outside", [] { ::link("outside/victim.txt", "work.dat"); }},
      {"a FIFO that nobody reads", [] { ::mkfifo("work.dat", 0644); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    std::filesystem::create_directory("outside");
    WriteBytes("outside/victim.txt", "the board's data");
    c.plant();
    OutputFile file = CreateWorkFile("work.dat");
    file.WriteLine("this run's line");
    file.CloseFile();
    struct stat status {};
    ASSERT_EQ(::lstat("work.dat", &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_nlink, 1u);
    EXPECT_EQ(ReadBytes("work.dat"), "this run's line\r\n");
    EXPECT_EQ(ReadBytes("outside/victim.txt"), "the board's data");
    EXPECT_THAT(ListDirectory("outside"), ElementsAre("victim.txt"));
  }
}

TEST(CreateWorkFileTest, ADirectoryAtTheNameIsAnError) {
  ScratchDir scratch;
  std::filesystem::create_directories("work.dat/inside");
  EXPECT_THAT([] { CreateWorkFile("work.dat"); },
              ThrowsMessage<RunError>(StrEq("cannot remove work.dat: Is a directory")));
  EXPECT_THAT([] { RemoveWorkFile("work.dat"); },
              ThrowsMessage<RunError>(StrEq("cannot remove work.dat: Is a directory")));
  RemoveWorkFile("missing.dat");  // nothing there is fine
}

TEST(OpenWorkFileTest, ASymbolicLinkInAWorkFilesPlaceIsRefused) {
  ScratchDir scratch;
  WriteBytes("other.txt", "another file's line\r\n");
  ::symlink("other.txt", "work.dat");
  EXPECT_THAT(
      [] { OpenWorkFile("work.dat"); },
      ThrowsMessage<RunError>(StrEq("cannot open work.dat: Too many levels of symbolic links")));
  WriteBytes("real.dat", "its own line\r\n");
  EXPECT_EQ(OpenWorkFile("real.dat").ReadLine(), "its own line");
}

// ----- Replacing a file whole

TEST(OpenReplaceTest, TheOldFileStaysUntilTheNewOneIsClosed) {
  ScratchDir scratch;
  WriteBytes("bulletin.txt", std::string(3000, 'o'));
  OutputFile file = OpenReplace("bulletin.txt");
  file.WriteText(std::string(100000, 'n'));
  file.WriteLine("end");
  EXPECT_EQ(ReadBytes("bulletin.txt"), std::string(3000, 'o'));
  file.CloseFile();
  EXPECT_EQ(ReadBytes("bulletin.txt"), std::string(100000, 'n') + "end\r\n");
  EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt"));
}

TEST(OpenReplaceTest, AFailedWriteLeavesTheOldFileWhole) {
  // Failing while writing, and failing only when the last bytes are written at the closing.
  for (const std::size_t size : {200000, 2000}) {
    ScratchDir scratch;
    WriteBytes("bulletin.txt", "the previous bulletin\r\n");
    const std::string reason = ReasonInChild([size] {
      LimitFileSize(1000);
      OutputFile file = OpenReplace("bulletin.txt");
      file.WriteText(std::string(size, 'n'));
      file.CloseFile();
    });
    EXPECT_EQ(reason, "cannot write bulletin.txt: File too large") << size;
    EXPECT_EQ(ReadBytes("bulletin.txt"), "the previous bulletin\r\n") << size;
    EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt")) << size;
  }
}

TEST(OpenReplaceTest, AReplacementNeverClosedIsAbandoned) {
  ScratchDir scratch;
  WriteBytes("old.txt", "old");
  {
    OutputFile old_file = OpenReplace("old.txt");
    old_file.WriteText("new");
  }
  {
    OutputFile new_file = OpenReplace("new.txt");
    new_file.WriteText("new");
  }
  EXPECT_THAT(ListDirectory("."), ElementsAre("old.txt"));
  EXPECT_EQ(ReadBytes("old.txt"), "old");
}

TEST(OpenReplaceTest, PermissionBitsAreKeptOrTakenFromTheMask) {
  ScratchDir scratch;
  WriteBytes("kept.txt", "old");
  ::chmod("kept.txt", 0604);
  const mode_t previous_mask = ::umask(027);
  for (const char* name : {"kept.txt", "new.txt"}) {
    OutputFile file = OpenReplace(name);
    file.WriteText("new");
    file.CloseFile();
  }
  ::umask(previous_mask);
  EXPECT_EQ(PermissionBits("kept.txt"), 0604);
  EXPECT_EQ(PermissionBits("new.txt"), 0640);
  EXPECT_EQ(ReadBytes("new.txt"), "new");
}

// A bulletin of the board's account, replaced by a run as root, stays the board's: otherwise the
// board could no longer read it. A process that may not give a file away keeps its mode.
TEST(OpenReplaceTest, TheOwnerGroupAndModeAreKept) {
  ScratchDir scratch;
  ::chmod(".", 0777);
  WriteBytes("bulletin.txt", "old");
  ASSERT_EQ(::chown("bulletin.txt", 65534, 65534), 0) << "the test needs root";
  ::chmod("bulletin.txt", 0640);
  OutputFile file = OpenReplace("bulletin.txt");
  file.WriteText("new");
  file.CloseFile();
  struct stat status {};
  ASSERT_EQ(::stat("bulletin.txt", &status), 0);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_gid, 65534u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes("bulletin.txt"), "new");

  // The superuser's own bulletin, open to everyone, replaced by an ordinary account.
  ::chown("bulletin.txt", 0, 0);
  ::chmod("bulletin.txt", 0666);
  EXPECT_EQ(ReasonInChild([] {
              if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
              OutputFile file = OpenReplace("bulletin.txt");
              file.WriteText("by an ordinary account");
              file.CloseFile();
            }),
            "");
  ASSERT_EQ(::stat("bulletin.txt", &status), 0);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadBytes("bulletin.txt"), "by an ordinary account");
  EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt"));
}

// What a replacement killed before its end left beside the target goes with the next
// replacement of that target; nothing else is touched.
TEST(OpenReplaceTest, LeftoversOfAKilledReplacementAreRemoved) {
  ScratchDir scratch;
  WriteBytes("bulletin.txt", "old");
  for (const char* name : {".bulletin.txt.Ab3xZ9", ".bulletin.txt.000000", ".other.txt.Ab3xZ9",
                           ".bulletin.txt.Ab3xZ", ".bulletin.txt.Ab-xZ9", "bulletin.txt.Ab3xZ9"}) {
    WriteBytes(name, "left");
  }
  ::symlink("bulletin.txt", ".bulletin.txt.link99");
  std::filesystem::create_directory(".bulletin.txt.dir999");
  OutputFile file = OpenReplace("bulletin.txt");
  file.WriteText("new");
  file.CloseFile();
  EXPECT_THAT(ListDirectory("."),
              ElementsAre(".bulletin.txt.Ab-xZ9", ".bulletin.txt.Ab3xZ", ".bulletin.txt.dir999",
                          ".bulletin.txt.link99", ".other.txt.Ab3xZ9", "bulletin.txt",
                          "bulletin.txt.Ab3xZ9"));
}

// A symbolic link to a file not yet there is replaced as any other: the new file appears where
// the link points only when complete, and a failed write leaves nothing there. The reason names
// the file as it was given, not the link's target.
TEST(OpenReplaceTest, ADanglingLinkGetsItsFileOnlyWhenComplete) {
  ScratchDir scratch;
  std::filesystem::create_directory("store");
  std::filesystem::create_symlink("store/bulletin.txt", "link.txt");
  std::filesystem::create_symlink("link.txt", "second.txt");
  EXPECT_EQ(ReasonInChild([] {
              LimitFileSize(1000);
              OutputFile file = OpenReplace("second.txt");
              file.WriteText(std::string(2000, 'n'));
              file.CloseFile();
            }),
            "cannot write second.txt: File too large");
  EXPECT_THAT(ListDirectory("store"), ElementsAre());

  OutputFile file = OpenReplace("second.txt");
  file.WriteText("new");
  EXPECT_THAT(ListDirectory("store"), ElementsAre(::testing::StartsWith(".bulletin.txt.")));
  file.CloseFile();
  EXPECT_EQ(ReadBytes("store/bulletin.txt"), "new");
  EXPECT_THAT(ListDirectory("store"), ElementsAre("bulletin.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink("second.txt"));
}

TEST(OpenReplaceTest, AnEndlessChainOfLinksIsAnError) {
  ScratchDir scratch;
  ::symlink("b.txt", "a.txt");
  ::symlink("a.txt", "b.txt");
  EXPECT_THAT(
      [] { OpenReplace("a.txt"); },
      ThrowsMessage<RunError>(StrEq("cannot create a.txt: Too many levels of symbolic links")));
}

TEST(OpenReplaceTest, ASymbolicLinkIsReplacedAtTheFileItPointsTo) {
  ScratchDir scratch;
  std::filesystem::create_directory("boards");
  WriteBytes("boards/real.txt", "old");
  std::filesystem::create_symlink("boards/real.txt", "link.txt");
  OutputFile file = OpenReplace("link.txt");
  file.WriteText("new");
  file.CloseFile();
  EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
  EXPECT_EQ(std::filesystem::read_symlink("link.txt"), "boards/real.txt");
  EXPECT_EQ(ReadBytes("boards/real.txt"), "new");
  EXPECT_THAT(ListDirectory("boards"), ElementsAre("real.txt"));
  EXPECT_THAT(ListDirectory("."), ElementsAre("boards", "link.txt"));
}

TEST(OpenReplaceTest, ADeviceIsWrittenDirectly) {
  OutputFile file = OpenReplace("/dev/null");
  file.WriteText("nothing");
  file.CloseFile();
  struct stat status {};
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST(OpenReplaceTest, AFifoIsWrittenDirectly) {
  ScratchDir scratch;
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  // A reader must hold the FIFO open, or opening it for writing would wait for one.
  const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OutputFile file = OpenReplace("pipe");
  file.WriteLine("through the pipe");
  file.CloseFile();
  char bytes[64];
  const ssize_t got = ::read(reader, bytes, sizeof bytes);
  ::close(reader);
  EXPECT_EQ(std::string(bytes, got > 0 ? got : 0), "through the pipe\r\n");
  EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
  EXPECT_THAT(ListDirectory("."), ElementsAre("pipe"));
}

TEST(OpenReplaceTest, AReadOnlyTargetIsRefused) {
  ScratchDir scratch;
  WriteBytes("locked.txt", "old");
  ::chmod("locked.txt", 0444);
  ::chmod(".", 0777);  // so that anyone could rename a new file over it
  const std::string reason = ReasonInChild([] {
    // The superuser may write any file; try it as an ordinary account, as a board's would be.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    OutputFile file = OpenReplace("locked.txt");
    file.WriteText("new");
    file.CloseFile();
  });
  EXPECT_EQ(reason, "cannot create locked.txt: Permission denied");
  EXPECT_EQ(ReadBytes("locked.txt"), "old");
  EXPECT_THAT(ListDirectory("."), ElementsAre("locked.txt"));
}

TEST(OpenReplaceTest, RemoveAllPendingRemovesOnlyTheTemporaryFiles) {
  ScratchDir scratch;
  Replacement::RemoveAllPending();  // none is pending: nothing happens
  WriteBytes("bulletin.txt", "old");
  {
    OutputFile file = OpenReplace("bulletin.txt");
    file.WriteText("new");
    OutputFile second = OpenReplace("second.txt");
    OutputFile third = OpenReplace("third.txt");
    EXPECT_EQ(ListDirectory(".").size(), 4u);
    Replacement::RemoveAllPending();
    EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt"));
  }
  EXPECT_EQ(ReadBytes("bulletin.txt"), "old");

  OutputFile file = OpenReplace("bulletin.txt");
  file.WriteText("new");
  file.CloseFile();
  Replacement::RemoveAllPending();
  EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt"));
  EXPECT_EQ(ReadBytes("bulletin.txt"), "new");
}

void RemoveReplacementAndExit(int) {
  Replacement::RemoveAllPending();
  ::_exit(0);
}

TEST(OpenReplaceTest, ASignalHandlerCanRemoveTheTemporaryFile) {
  ScratchDir scratch;
  WriteBytes("bulletin.txt", "old");
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGINT, RemoveReplacementAndExit);
    OutputFile file = OpenReplace("bulletin.txt");
    file.WriteText("new");
    ::raise(SIGINT);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt"));
  EXPECT_EQ(ReadBytes("bulletin.txt"), "old");
}

}  // namespace
}  // namespace kesdol

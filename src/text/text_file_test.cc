/*
 * Puts exact bytes into a file in a scratch directory, reads them through InputFile or writes them
 * through OutputFile, and compares the result byte for byte, so both directions are pinned down
 * without any shared fixture. Reading tests go from OpenBytes through ReadAll, which repeats one
 * reading method until AtEnd. Writing tests go through BytesWritten, which closes the file before
 * looking at it. File names are relative, so a ScratchDir has to exist before a helper runs, and
 * tests that loop over unrelated cases usually make one per case. Failures are checked by the full
 * text of the RunError.
 */
#include "text/text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::FileExists;
using testing::ListDirectory;
using testing::ReadBytes;
using testing::ScratchDir;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::WriteBytes;

// Replaces in.txt in the current directory, so the caller must hold a ScratchDir, and a second
// call in the same directory overwrites the bytes of the first.
InputFile OpenBytes(const std::string& bytes) {
  WriteBytes("in.txt", bytes);
  return OpenRead("in.txt");
}

// Every field or line of the bytes, read with `read`; each is kept as the view given until the
// file is read to its end, so that a later reading that overwrote an earlier one's bytes shows.
std::vector<Text> ReadAll(const std::string& bytes, std::string_view (InputFile::*read)()) {
  // The file must outlive the loop and the building of the result: the views point into its
  // buffer, and the Text values are made from them before it is destroyed.
  InputFile file = OpenBytes(bytes);
  std::vector<std::string_view> views;
  while (!file.AtEnd()) views.push_back((file.*read)());
  return std::vector<Text>(views.begin(), views.end());
}

// The loop in ReadAll stops only when AtEnd is true. Bytes that end in nothing but blanks, such as
// "a,   ", therefore throw a RunError out of here instead of giving a shorter list.
std::vector<Text> ReadAllFields(const std::string& bytes) {
  return ReadAll(bytes, &InputFile::ReadField);
}

std::vector<Text> ReadAllLines(const std::string& bytes) {
  return ReadAll(bytes, &InputFile::ReadLine);
}

// The bytes a file holds after `write` has written it from a fresh OpenWrite and it is closed.
std::string BytesWritten(const std::function<void(OutputFile&)>& write) {
  OutputFile file = OpenWrite("out.txt");
  write(file);
  // What is written stays in the OutputFile's buffer until the file is closed, so reading out.txt
  // before this would miss it.
  file.CloseFile();
  return ReadBytes("out.txt");
}

// ----- Reading fields

struct FieldCase {
  // Bytes with a NUL among them need the s suffix on their literal; a plain literal converted to
  // std::string stops at its first NUL.
  std::string bytes;
  std::vector<Text> fields;
};

TEST(ReadFieldTest, SplitsBytesIntoFields) {
  // A separator ends a field and does not start another: "a," gives one field, while "a,\r\n"
  // gives "a" and an empty one, because the CR LF is still there to end it. After a closing quote,
  // blanks and one comma or line end belong to the field just read, so "ab"  ,cd gives two fields
  // and not three. In a\n\r\r\nb the first CR follows a dropped LF and is dropped with it; the
  // second ends the field, giving "a" and "b".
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
  // ReadField stops right after the closing quote when other text follows, so the line read next
  // is the rest, "cd", and takes the CR LF with it. After "ef" the two blanks are passed over too,
  // so the last line starts at its quote, and ReadLine keeps both quotes because quoting means
  // nothing to it.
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
    // Blanks count as content for AtEnd, so it is true here only for the empty input. For "a,   "
    // it says false after "a" and ReadField still throws: a false AtEnd does not promise another
    // field.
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

  // The limit is inclusive, and neither the quotes nor the line end count toward it: 32767 bytes
  // of text pass in both forms, and one more x makes both throw.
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
  // One input for each place where bytes are passed over: leading blanks, NULs and LFs before an
  // unquoted field, NULs inside quotes, and blanks after a closing quote. Each run is 32768 long,
  // one over the limit by itself, although the field kept would be a single x.
  for (const std::string& bytes :
       {many + "x\r\n", nuls + "x\r\n", std::string(kMaxTextLength + 1, '\n') + "x\r\n",
        "\"" + nuls + "x\"", "\"x\"" + many + ",y"}) {
    InputFile file = OpenBytes(bytes);
    EXPECT_THAT([&] { file.ReadField(); },
                ThrowsMessage<RunError>(StrEq("a field of in.txt is longer than 32767 bytes")));
  }
  // Exactly at the limit: 16383 x and 16384 NULs make 32767 bytes consumed, which is allowed, and
  // only the x are kept.
  const std::string half(kMaxTextLength / 2, 'x');
  EXPECT_THAT(ReadAllFields(half + nuls.substr(0, kMaxTextLength - half.size()) + "\r\n"),
              ElementsAre(half));
}

TEST(ReadLineTest, BytesDroppedCountTowardTheLimit) {
  ScratchDir scratch;
  // The 32767 NULs alone would be allowed; the x after them is byte 32768 and makes the reading
  // throw, though the line kept would have been one byte long.
  InputFile file = OpenBytes(std::string(kMaxTextLength, '\0') + "x\r\n");
  EXPECT_THAT([&] { file.ReadLine(); },
              ThrowsMessage<RunError>(StrEq("a line of in.txt is longer than 32767 bytes")));
}

// ----- Reading lines

struct LineCase {
  std::string bytes;
  std::vector<Text> lines;
};

TEST(ReadLineTest, SplitsBytesIntoLines) {
  // A line keeps what a field would strip: blanks, TABs, quotes, commas and LFs. Only NULs are
  // dropped. A CR ends the line with or without an LF after it, so "a\r\rb" has an empty line in
  // the middle, but a CR right after an LF is plain text, so "a\n\rb" is one line.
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
  // The first line and its CR LF take bytes 0 to 32768, so 32766 more bytes put the next CR at
  // byte 65535 and its LF at 65536.
  const std::string second(65535 - (kMaxTextLength + 2), 'b');
  // Three bytes fewer than second, to make room for CR, LF and c: these lie at 65532, 65533 and
  // 65534, which leaves the LF at 65535 and the CR after it at 65536.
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
    // Guards the arithmetic above: if a length changes and the pair moves off the boundary, the
    // test stops here instead of passing without testing it.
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
    // The second round shows that a reading that threw has not moved the position or cleared the
    // end. For "ab\x1acd" it also shows that the bytes after the 0x1A stay out of reach.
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
  // The temporary stream is destroyed at the end of this statement, so the new bytes are in the
  // file before AtEnd is asked again. The answer must stay true because the end, once met, is
  // remembered and the descriptor is not read again.
  std::ofstream("shared.txt", std::ios::binary | std::ios::app) << "b\r\n";
  EXPECT_TRUE(file.AtEnd());
  EXPECT_THROW(file.ReadLine(), RunError);
}

TEST(TextFileEndTest, AnEmptyLineIsNotTheEnd) {
  ScratchDir scratch;
  for (const bool by_field : {false, true}) {
    InputFile file = OpenBytes("\r\n");
    EXPECT_FALSE(file.AtEnd());
    // Both methods must take the CR LF along with the empty text; otherwise the AtEnd check that
    // follows would still find content.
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
  // NUL and 0x1A are written like any other byte, and quotes inside a data line are not escaped.
  // The lowest 32-bit number is spelled as a subtraction because 2147483648 does not fit an int;
  // its 11 characters and CR LF fill the whole room WriteDataLine sets aside for a number.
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
  // None of these holds a double quote, a NUL or a 0x1A. Such a text would not come back the same,
  // since WriteDataLine escapes nothing: a quote would end the field early, a NUL would be dropped
  // and a 0x1A would end the content.
  const Text texts[] = {"Bob, Jr.", " x ", "", "a\tb", "\x80\xff", "a\r\nb", "  ", ",", "'"};
  ScratchDir scratch;
  const std::string bytes = BytesWritten([&](OutputFile& file) {
    for (const Text& text : texts) file.WriteDataLine(text);
    file.WriteDataLine(-5);
  });
  std::vector<Text> expected(std::begin(texts), std::end(texts));
  // The number is written without quotes and comes back as an unquoted field, so it is compared as
  // text.
  expected.push_back("-5");
  EXPECT_EQ(ReadAllFields(bytes), expected);
}

TEST(WriteTest, LargeWritesReachTheFileWhole) {
  ScratchDir scratch;
  std::string expected;
  const std::string bytes = BytesWritten([&](OutputFile& file) {
    // These lines come to 348890 bytes before the block of 100000 is added. All of it is held in
    // memory until the close, so bytes already buffered must survive each growth of the buffer.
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
  // The old content is 5101 bytes, so anything left of it would show after the five new ones. The
  // second half of the test writes nothing at all: opening and closing alone must empty the file.
  WriteBytes("out.txt", std::string(5000, 'o') + "\x1a" + std::string(100, 'p'));
  EXPECT_EQ(BytesWritten([](OutputFile& file) { file.WriteLine("new"); }), "new\r\n");
  WriteBytes("out.txt", "old");
  EXPECT_EQ(BytesWritten([](OutputFile&) {}), "");
}

TEST(OpenWriteTest, AFileNotClosedGetsItsBytesAtTheEnd) {
  ScratchDir scratch;
  {
    // The inner scope ends the OutputFile's life before the file is looked at; its destructor is
    // what writes the line.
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
    // A second close must not write the buffered line again, and neither may the destructor, which
    // runs on the closed file at the end of the scope. Hence the bytes are compared after it.
    file.CloseFile();
  }
  EXPECT_EQ(ReadBytes("out.txt"), "once\r\n");

  InputFile file = OpenRead("out.txt");
  file.CloseFile();
  file.CloseFile();
}

// ----- Deleting

TEST(DeleteFileTest, WhatCannotBeDeletedIsAnError) {
  ScratchDir scratch;
  std::filesystem::create_directory("dir");
  WriteBytes("dir/inside.txt", "x");
  // The directory is not empty, so the listing afterwards can show that its content was left alone
  // as well.
  EXPECT_THAT([] { DeleteFile("dir"); },
              ThrowsMessage<RunError>(StrEq("cannot delete dir: Is a directory")));
  EXPECT_THAT(ListDirectory("dir"), ElementsAre("inside.txt"));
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
  // A directory can be opened for reading on POSIX, so its reason says "cannot read"; it must
  // still come from OpenRead itself, as nothing is read from the file here. For OpenReplace the
  // reason gives the path asked for, not the temporary file's.
  const ReasonCase cases[] = {
      {[] { OpenRead("missing.txt"); }, "cannot open missing.txt: No such file or directory"},
      {[] { OpenRead("nodir/a.txt"); }, "cannot open nodir/a.txt: No such file or directory"},
      {[] { OpenRead("dir"); }, "cannot read dir: Is a directory"},
      {[] { OpenWrite("nodir/a.txt"); }, "cannot create nodir/a.txt: No such file or directory"},
      {[] { OpenWrite("dir"); }, "cannot create dir: Is a directory"},
      {[] {
         ClearedFolders folders;
         OpenReplace("nodir/a.txt", folders);
       },
       "cannot create nodir/a.txt: No such file or directory"},
      {[] { DeleteFile("missing.txt"); }, "cannot delete missing.txt: No such file or directory"},
      {[] { OpenRead("empty.txt").ReadLine(); }, "cannot read a line past the end of empty.txt"},
      {[] { OpenRead("empty.txt").ReadField(); }, "cannot read a field past the end of empty.txt"},
  };
  for (const ReasonCase& c : cases) {
    EXPECT_THAT(c.action, ThrowsMessage<RunError>(StrEq(c.reason)));
  }
  // Failed openings must leave nothing behind, neither an empty target nor a temporary file.
  EXPECT_THAT(ListDirectory("."), ElementsAre("dir", "empty.txt"));
}

// ----- Replacing a file whole

TEST(OpenReplaceTest, TheOldFileStaysUntilTheNewOneIsClosed) {
  ScratchDir scratch;
  WriteBytes("bulletin.txt", std::string(3000, 'o'));
  // Declared before the OutputFile so that it is destroyed after it: it holds the target's
  // directory for the replacement.
  ClearedFolders folders;
  OutputFile file = OpenReplace("bulletin.txt", folders);
  file.WriteText(std::string(100000, 'n'));
  file.WriteLine("end");
  EXPECT_EQ(ReadBytes("bulletin.txt"), std::string(3000, 'o'));
  file.CloseFile();
  EXPECT_EQ(ReadBytes("bulletin.txt"), std::string(100000, 'n') + "end\r\n");
  // The temporary file has taken the target's name, so a single entry is left.
  EXPECT_THAT(ListDirectory("."), ElementsAre("bulletin.txt"));
}

TEST(OpenReplaceTest, AReplacementNeverClosedIsAbandoned) {
  ScratchDir scratch;
  WriteBytes("old.txt", "old");
  {
    // The scope ends without CloseFile, so the destructor drops the bytes, unlike that of a file
    // from OpenWrite, which writes them. An existing target keeps its content, and one that did
    // not exist is not created.
    ClearedFolders folders;
    OutputFile old_file = OpenReplace("old.txt", folders);
    old_file.WriteText("new");
  }
  {
    ClearedFolders folders;
    OutputFile new_file = OpenReplace("new.txt", folders);
    new_file.WriteText("new");
  }
  EXPECT_THAT(ListDirectory("."), ElementsAre("old.txt"));
  EXPECT_EQ(ReadBytes("old.txt"), "old");
}

}  // namespace
}  // namespace kesdol

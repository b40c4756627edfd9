// kesdol-view with its output going to a file or a pipe: the sample board's bulletins come out as
// UTF-8 text, page by page, each line at the row that its cursor sequences give it on a caller's
// screen, and the board's macros handled without waiting.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "testing/kesdol_process.h"
#include "testing/sample_bulletins.h"
#include "testing/scratch_dir.h"
#include "text/text.h"

namespace kesdol {
namespace {

using testing::BulletinLines;
using testing::KesdolViewBinary;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::ScratchDir;
using testing::WriteSampleBulletins;

// The text of a screen whose row r (from 1) holds rows[r - 1], as kesdol-view writes it.
std::string ScreenText(const std::vector<std::string>& rows) {
  std::vector<std::string> lines;
  for (const std::string& row : rows) lines.push_back(Utf8FromCp437(TrimRight(row)));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The ANSI bulletin's pages are the two blocks of the MONO one, held against each other: page 1
// the title and the calls and messages block, its closing rule at row 17; page 2 the uploads and
// downloads block, with the footer at row 18 right after its rule.
struct ExpectedPages {
  std::string ansi_page_1;
  std::string ansi_page_2;
  std::string mono_page;
};

ExpectedPages FromMonoBulletin(const std::vector<std::string>& mono) {
  // mono: title, rule, heading, rule, k1 rows, rule, heading, rule, k2 rows, rule, footer, " ",
  // "@PAUSE@".
  const std::string& rule = mono[1];
  std::size_t k1 = 0;
  while (mono[4 + k1] != rule) ++k1;
  const std::size_t block_2 = 4 + k1;  // its opening rule
  const std::size_t k2 = mono.size() - block_2 - 7;
  ExpectedPages pages;
  std::vector<std::string> page(17);
  for (std::size_t i = 0; i < 4 + k1; ++i) page[i] = mono[i];
  page[16] = rule;
  pages.ansi_page_1 = ScreenText(page);
  page.assign(18, "");
  for (std::size_t i = 0; i < 3 + k2; ++i) page[1 + i] = mono[block_2 + i];
  page[16] = rule;
  page[17] = mono[mono.size() - 3];
  pages.ansi_page_2 = ScreenText(page);
  pages.mono_page = ScreenText(std::vector<std::string>(mono.begin(), mono.end() - 1));
  return pages;
}

TEST(ViewTextTest, WritesEveryPageAtItsRows) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const std::vector<std::string> mono = BulletinLines(ReadBytes(testing::kSampleMonoBulletin));
  ASSERT_EQ(mono.size(), 35u) << "the sample board fills both blocks";
  const ExpectedPages expected = FromMonoBulletin(mono);

  const ProcessResult result =
      RunBinary(KesdolViewBinary(), {testing::kSampleAnsiBulletin, testing::kSampleMonoBulletin},
                scratch.path());
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.output,
            expected.ansi_page_1 + "\f" + expected.ansi_page_2 + "\f" + expected.mono_page);
}

TEST(ViewTextTest, ShowsBoxRulesAndLettersAsUtf8) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const ProcessResult result =
      RunBinary(KesdolViewBinary(), {testing::kSampleAnsiBulletin}, scratch.path());
  const std::string rule = [] {
    std::string rule;
    for (int i = 0; i < 76; ++i) rule += "\u2550";
    return rule;
  }();
  EXPECT_NE(result.output.find("\n" + rule + "\n"), std::string::npos);
  EXPECT_NE(result.output.find("  Jos\u00e9 M\u00fcller "), std::string::npos);
  for (const char* raw : {"@PAUSE@", "@CLS@", "\x1b", "\r", "\xcd"}) {
    EXPECT_EQ(result.output.find(raw), std::string::npos) << raw;
  }
}

TEST(ViewTextTest, ShowsAnyCodePage437OrAnsiFileToItsEnd) {
  ScratchDir scratch;
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      // A Unix text file: LF alone starts the next line, as on a terminal.
      {"Caf\x82\n\xc9\xcd\xbb\n\nend", "Caf\u00e9\n\u2554\u2550\u2557\n\nend\n"},
      // ANSI art, its picture description after the 0x1A not shown.
      {"\x1b[0;1;31m\x1b[3;5HArt\x1b[0m\r\n\x1a"
       "SAUCE00",
       "\n\n    Art\n"},
      // ANSI art that clears the screen with the board's macro before its first sequence.
      {"@CLS@\x1b[1;33mArt\x1b[0m\r\n@PAUSE@", "Art\n"},
      {"", ""},
  };
  for (const auto& c : cases) {
    testing::WriteBytes("file", c.bytes);
    const ProcessResult result = RunBinary(KesdolViewBinary(), {"file"}, scratch.path());
    EXPECT_EQ(result.exit_status, 0) << c.bytes;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.output, c.text);
  }
}

// A made-up file of a board that speaks pipe codes: colours, a pause and a cleared screen between
// its two pages, lines ended by |CR and by CR LF, and "|"s that start no code.
constexpr std::string_view kPipeFile =
    "|CL|14|17 Top Callers |07|16|CR|CR"
    "|15 1 |11Mara Quillfeather|07 | 12 calls\r\n"
    "|08 2 |12Bob|07 | 1|2 |7 |Ab |1A 100%||CR"
    "|PA|CL\r\n|10Page two|PA\r\n";
// The same file in the ANSI form of the bulletins, as a sysop would write it by hand.
constexpr std::string_view kAnsiFile =
    "@CLS@\x1b[1;33m\x1b[44m Top Callers \x1b[22;37m\x1b[40m\r\n\r\n"
    "\x1b[1;37m 1 \x1b[1;36mMara Quillfeather\x1b[22;37m | 12 calls\r\n"
    "\x1b[1;30m 2 \x1b[1;31mBob\x1b[22;37m | 1|2 |7 |Ab |1A 100%|\r\n"
    "@PAUSE@@CLS@\r\n\x1b[1;32mPage two@PAUSE@\r\n";

// With --codes pipe, a file in pipe codes comes out in every form as the same file in ANSI
// sequences does: its text byte for byte, page by page, the codes gone and the "|"s that start
// no code kept, its web page and its pictures too; through standard input as well. Without it,
// the codes are text, as they were before kesdol-view knew them.
TEST(ViewTextTest, ShowsAFileInPipeCodesAsItsAnsiForm) {
  ScratchDir scratch;
  testing::WriteBytes("top.txt", kPipeFile);
  testing::WriteBytes("top.ans", kAnsiFile);
  const ProcessResult text =
      RunBinary(KesdolViewBinary(), {"--codes", "pipe", "top.txt"}, scratch.path());
  EXPECT_EQ(text.exit_status, 0);
  EXPECT_EQ(text.errors, "");
  EXPECT_EQ(text.output,
            " Top Callers\n"
            "\n"
            " 1 Mara Quillfeather | 12 calls\n"
            " 2 Bob | 1|2 |7 |Ab |1A 100%|\n"
            "\f\n"
            "Page two\n");
  EXPECT_EQ(RunBinary(KesdolViewBinary(), {"top.ans"}, scratch.path()).output, text.output);

  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{"--html", "top.html"}, {"--png", "top"}}) {
    SCOPED_TRACE(mode[0]);
    const std::vector<std::string> written =
        mode[0] == "--html" ? std::vector<std::string>{"top.html"}
                            : std::vector<std::string>{"top-1.png", "top-2.png"};
    std::vector<std::string> arguments = mode;
    arguments.push_back("top.ans");
    ASSERT_EQ(RunBinary(KesdolViewBinary(), arguments, scratch.path()).exit_status, 0);
    std::vector<std::string> from_ansi;
    for (const std::string& file : written) from_ansi.push_back(ReadBytes(file));
    arguments.back() = "top.txt";
    arguments.insert(arguments.begin(), {"--codes", "pipe"});
    const ProcessResult result = RunBinary(KesdolViewBinary(), arguments, scratch.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.errors, "");
    for (std::size_t file = 0; file < written.size(); ++file) {
      EXPECT_TRUE(ReadBytes(written[file]) == from_ansi[file]) << written[file];
    }
  }

  const ProcessResult piped = RunBinary(
      "/bin/sh", {"-c", "\"$0\" --codes pipe - <top.txt", KesdolViewBinary()}, scratch.path());
  EXPECT_EQ(piped.exit_status, 0);
  EXPECT_EQ(piped.output, text.output);

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"top.txt"}, {"--codes", "ansi", "top.txt"}}) {
    const ProcessResult as_text = RunBinary(KesdolViewBinary(), arguments, scratch.path());
    EXPECT_EQ(as_text.exit_status, 0);
    EXPECT_TRUE(as_text.output.starts_with("|CL|14|17 Top Callers |07|16|CR|CR|15 1 |11Mara"))
        << as_text.output;
    EXPECT_EQ(as_text.output.find('\f'), std::string::npos);
  }
}

// Runs kesdol-view with `arguments`, the file `piped` coming through a pipe into its standard
// input.
ProcessResult RunWithPipe(const std::string& piped, const std::vector<std::string>& arguments,
                          const ScratchDir& scratch) {
  std::vector<std::string> shell = {"-c", "cat \"$0\" | \"$@\"", piped, KesdolViewBinary()};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  return RunBinary("/bin/sh", shell, scratch.path());
}

// "-" reads standard input to its end as a file, a pipe too: alone or among files, it gives what
// the file gives, as text, as pictures and as a web page, byte for byte.
TEST(ViewTextTest, StandardInputIsReadAsTheFileItHolds) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  // More than a pipe holds at once, and more than one read takes, in rows that a picture holds.
  std::string long_file;
  for (int line = 1; line <= 3000; ++line) {
    long_file += "line " + std::to_string(line) + std::string(64, '.') + "\r\n";
  }
  testing::WriteBytes("long.txt", long_file);
  const std::string ansi = testing::kSampleAnsiBulletin;
  const std::string mono = testing::kSampleMonoBulletin;
  const struct {
    std::vector<std::string> options;
    std::vector<std::string> written;  // the files the run writes
  } modes[] = {
      {{}, {}},
      {{"--png", "top"}, {"top-1.png", "top-2.png", "top-3.png"}},
      {{"--html", "top.html"}, {"top.html"}},
  };
  const struct {
    std::vector<std::string> files;
    std::string piped;
    std::vector<std::string> from_pipe;
  } cases[] = {
      {{ansi, mono}, mono, {ansi, "-"}},
      {{mono, ansi}, mono, {"-", ansi}},
      {{"long.txt", ansi}, "long.txt", {"-", ansi}},
  };
  for (const auto& mode : modes) {
    for (const auto& c : cases) {
      SCOPED_TRACE((mode.options.empty() ? "text" : mode.options[0]) + " of " + c.files[0] +
                   " and " + c.files[1]);
      std::vector<std::string> arguments = mode.options;
      arguments.insert(arguments.end(), c.files.begin(), c.files.end());
      const ProcessResult from_files = RunBinary(KesdolViewBinary(), arguments, scratch.path());
      ASSERT_EQ(from_files.exit_status, 0) << from_files.errors;
      std::vector<std::string> written;
      for (const std::string& file : mode.written) {
        written.push_back(ReadBytes(file));
        std::remove(file.c_str());
      }
      arguments = mode.options;
      arguments.insert(arguments.end(), c.from_pipe.begin(), c.from_pipe.end());
      const ProcessResult from_pipe = RunWithPipe(c.piped, arguments, scratch);
      EXPECT_EQ(from_pipe.exit_status, 0);
      EXPECT_EQ(from_pipe.errors, "");
      EXPECT_TRUE(from_pipe.output == from_files.output);
      for (std::size_t file = 0; file < written.size(); ++file) {
        EXPECT_TRUE(ReadBytes(mode.written[file]) == written[file]) << mode.written[file];
      }
    }
  }
  // Standard input larger than a file may be is refused as such a file is.
  testing::WriteBytes("huge.txt", std::string(1024 * 1024 + 1, 'x'));
  const ProcessResult huge = RunWithPipe("huge.txt", {"-"}, scratch);
  EXPECT_EQ(huge.exit_status, 1);
  EXPECT_EQ(huge.errors, "kesdol-view: standard input is not shown: it is larger than 1024 KB\n");
  EXPECT_EQ(huge.output, "");
}

}  // namespace
}  // namespace kesdol

// The board acts on its display macros ("@PAUSE@", "@CLS@" and the like) wherever a bulletin holds
// them. A caller picks their own name, so the "@" of a name listed in the bulletins is written as
// "?", while the exclusion still compares the name as the user file holds it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board/display_macros.h"
#include "bulletins/ansi_bulletin.h"
#include "bulletins/mono_bulletin.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/top_table_builder.h"
#include "testing/user_file_builder.h"
#include "view/bulletin.h"
#include "view/bulletin_pages.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::FillTopTable;
using testing::ListDirectory;
using testing::RankedLine;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::UserFileBuilder;

int Occurrences(std::string_view bytes, std::string_view text) {
  int count = 0;
  for (std::size_t at = bytes.find(text); at != std::string_view::npos;
       at = bytes.find(text, at + text.size())) {
    ++count;
  }
  return count;
}

TEST(DisplayMacroTest, CallersNamesPutNoMacroIntoTheBulletins) {
  ScratchDir scratch;
  ConfigurationFile configuration;
  configuration.excluded_names = {"@CLS@Evil", "Guest", "New User", "Test Account"};
  configuration.include_all = "N";
  configuration.WriteTo(scratch.path());
  UserFileBuilder()
      .Add({"Ada Quill", "", 30, 3, 9, 5})
      .Add({"@PAUSE@Mallory", "", 20, 6, 4, 8})
      .Add({"@CLS@Evil", "", 99, 99, 99, 99})  // first everywhere, were the name not excluded
      .Add({"Bo Tern", "", 10, 1, 2, 7})
      .WriteTo(scratch / "users.dat");

  const testing::ProcessResult result = RunKesdol(scratch.path());
  ASSERT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(ListDirectory(scratch.path()),
            (std::vector<std::string>{"kesdol.cfg", "topusers.ans", "topusers.bbs", "users.dat"}));

  const std::string mallory = "?PAUSE?Mallory";
  TopTables expected;
  FillTopTable(expected[Category::kCalls],
               {RankedLine("Ada Quill", 30), RankedLine(mallory, 20), RankedLine("Bo Tern", 10)});
  FillTopTable(expected[Category::kUploads],
               {RankedLine(mallory, 6), RankedLine("Ada Quill", 3), RankedLine("Bo Tern", 1)});
  FillTopTable(expected[Category::kDownloads],
               {RankedLine("Ada Quill", 9), RankedLine(mallory, 4), RankedLine("Bo Tern", 2)});
  FillTopTable(expected[Category::kMessages],
               {RankedLine(mallory, 8), RankedLine("Bo Tern", 7), RankedLine("Ada Quill", 5)});
  const std::string mono = ReadBytes(scratch / "topusers.bbs");
  const std::string ansi = ReadBytes(scratch / "topusers.ans");
  EXPECT_EQ(mono, MonoBulletinBytes(configuration.board_name, expected));
  EXPECT_EQ(ansi, AnsiBulletinBytes(configuration.board_name, expected));

  for (const std::string& bulletin : {mono, ansi}) {
    EXPECT_EQ(Occurrences(bulletin, mallory), 4);
    EXPECT_EQ(bulletin.find("Evil"), std::string::npos);
  }
  // The writers' own macros alone: the MONO bulletin's closing pause, the ANSI bulletin's pause
  // and clear between its pages and its closing pause.
  EXPECT_EQ(Occurrences(mono, kPauseMacro), 1);
  EXPECT_EQ(Occurrences(mono, kClearMacro), 0);
  EXPECT_EQ(Occurrences(ansi, kPauseMacro), 2);
  EXPECT_EQ(Occurrences(ansi, kClearMacro), 1);
  EXPECT_EQ(BulletinPages(ReadBulletin(scratch / "topusers.ans")).size(), 2u);
}

}  // namespace
}  // namespace kesdol

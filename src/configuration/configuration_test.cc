/*
 * Writes kesdol.cfg byte for byte and checks either the ten values ReadConfiguration returns or
 * the RunError it throws. The reader opens the file by its bare name in the current directory, so
 * a ScratchDir is declared before the file is written or looked for. Lines and kTypical build the
 * input, and Settings flattens the result so that one comparison covers all ten values. The last
 * test needs no file: it sets values straight into a Configuration and asks the three predicates
 * about them.
 */
#include "configuration/configuration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ScratchDir;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::WriteBytes;

// The ten settings in the order they are read.
std::vector<Text> Settings(const Configuration& configuration) {
  // Must keep the order of the settings array in ReadConfiguration. line_feed_alone is not among
  // these values, so a comparison of them says nothing about it.
  return {configuration.board_name,         configuration.excluded_names[0],
          configuration.excluded_names[1],  configuration.excluded_names[2],
          configuration.excluded_names[3],  configuration.user_file_path,
          configuration.mono_bulletin_path, configuration.ansi_bulletin_path,
          configuration.name_source,        configuration.include_all};
}

// The lines joined, each ended with CR LF.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  // The last line gets its end too, and an empty string becomes a bare line end: {"A", ""} gives
  // "A\r\n\r\n".
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// Serves both as the lines written and as the values expected back, which works because no entry
// holds a comma, a double quote or outer blanks.
const std::vector<std::string> kTypical = {
    "The Kestrel's Aerie", "Sysop",   "Guest",   "New User", "Test Account",
    "users.dat",           "top.bbs", "top.ans", "R",        "N"};

struct ConfigurationCase {
  const char* what;
  std::string bytes;
  std::optional<std::vector<Text>> settings;  // none: the file is a RunError
};

TEST(ReadConfigurationTest, ReadsTenFieldsAsTheyStand) {
  // The unquoted comma makes eleven fields of ten lines, so the tenth value is "R" and the "N" is
  // left unread. With LF alone the first field takes the whole file, and the reader finds the end
  // at its second setting. The names after \xBB and \xFF stand in a literal of their own because B
  // is a hex digit, which the escape would otherwise take in.
  const ConfigurationCase cases[] = {
      {"one setting a line", Lines(kTypical), kTypical},
      {"an unquoted comma splits the board name and moves every later setting down",
       Lines({"Bits, Bytes and Bauds", "Sysop", "Guest", "New User", "Test Account", "users.dat",
              "top.bbs", "top.ans", "R", "N"}),
       std::vector<Text>{"Bits", "Bytes and Bauds", "Sysop", "Guest", "New User", "Test Account",
                         "users.dat", "top.bbs", "top.ans", "R"}},
      {"a quoted board name keeps its comma",
       Lines({"\"Bits, Bytes and Bauds\"", "Sysop", "Guest", "New User", "Test Account",
              "users.dat", "top.bbs", "top.ans", "R", "N"}),
       std::vector<Text>{"Bits, Bytes and Bauds", "Sysop", "Guest", "New User", "Test Account",
                         "users.dat", "top.bbs", "top.ans", "R", "N"}},
      {"blanks around a value are dropped, a tab before it too",
       Lines({"  The Kestrel's Aerie  ", "Sysop", "Guest", "New User", "Test Account",
              "\tusers.dat", "top.bbs", "top.ans", "   r   ", "N"}),
       std::vector<Text>{"The Kestrel's Aerie", "Sysop", "Guest", "New User", "Test Account",
                         "users.dat", "top.bbs", "top.ans", "r", "N"}},
      {"a word for the name source is taken whole",
       Lines({"Board", "A", "B", "C", "D", "users.dat", "top.bbs", "top.ans", "Real", "N"}),
       std::vector<Text>{"Board", "A", "B", "C", "D", "users.dat", "top.bbs", "top.ans", "Real",
                         "N"}},
      {"an empty line is the empty setting",
       Lines({"Board", "", "", "", "", "users.dat", "top.bbs", "top.ans", "A", ""}),
       std::vector<Text>{"Board", "", "", "", "", "users.dat", "top.bbs", "top.ans", "A", ""}},
      {"whatever follows the tenth value is never read",
       Lines(kTypical) + "\"an unclosed quote\r\n,,,\r\n", kTypical},
      {"a last line without CR LF", Lines(kTypical).substr(0, Lines(kTypical).size() - 2),
       kTypical},
      {"the end-of-file mark ends the file after the tenth value", Lines(kTypical) + "\x1a" + "x",
       kTypical},
      {"nine lines", Lines({"Board", "A", "B", "C", "D", "users.dat", "top.bbs", "top.ans", "R"}),
       std::nullopt},
      {"an end-of-file mark before the tenth value",
       Lines({"Board", "A", "B"}) + "\x1a" +
           Lines({"C", "D", "users.dat", "top.bbs", "top.ans", "R", "N"}),
       std::nullopt},
      {"lines ending in LF alone run together into one value", Lines(kTypical, "\n"), std::nullopt},
      {"an empty file", "", std::nullopt},
      {"blanks only after nine values", Lines({"B", "A", "B", "C", "D", "u", "m", "a", "R"}) + "  ",
       std::nullopt},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + Lines(kTypical), std::nullopt},
      {"first bytes that begin a UTF-8 byte-order mark are part of the name",
       Lines({"\xEF\xBB"
              "Board",
              "A", "B", "C", "D", "users.dat", "top.bbs", "top.ans", "R", "N"}),
       std::vector<Text>{"\xEF\xBB"
                         "Board",
                         "A", "B", "C", "D", "users.dat", "top.bbs", "top.ans", "R", "N"}},
      {"a UTF-16 byte-order mark's first byte alone is part of the name",
       Lines({"\xFF"
              "Board",
              "A", "B", "C", "D", "users.dat", "top.bbs", "top.ans", "R", "N"}),
       std::vector<Text>{"\xFF"
                         "Board",
                         "A", "B", "C", "D", "users.dat", "top.bbs", "top.ans", "R", "N"}},
  };
  for (const ConfigurationCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so that none reads a file left by the one before.
    ScratchDir scratch;
    WriteBytes("kesdol.cfg", c.bytes);
    if (c.settings) {
      EXPECT_EQ(Settings(ReadConfiguration()), *c.settings);
    } else {
      // Only the type is checked here; the tests below compare the exact reasons for a short file
      // and for a byte-order mark.
      EXPECT_THROW(ReadConfiguration(), RunError);
    }
  }
}

// A missing one with the folder it was looked for in; one that cannot be read by its name alone.
TEST(ReadConfigurationTest, AMissingFileIsAnErrorNamingItAndItsFolder) {
  // Nothing is written, so the first opening fails and the second try takes its name from
  // ConfigurationName, which adds the folder because the file is not found.
  ScratchDir scratch;
  EXPECT_THAT([] { ReadConfiguration(); },
              ThrowsMessage<RunError>(StrEq("cannot open kesdol.cfg in \"" +
                                            std::filesystem::current_path().string() +
                                            "\": No such file or directory")));
  // Made only after the first check, since from here on the name is found and the reason must no
  // longer give the folder.
  std::filesystem::create_directory("kesdol.cfg");
  EXPECT_THAT([] { ReadConfiguration(); },
              ThrowsMessage<RunError>(StrEq("cannot read kesdol.cfg: Is a directory")));
}

TEST(ReadConfigurationTest, AShortFileIsAnErrorSayingHowManySettingsItHolds) {
  ScratchDir scratch;
  // Seven fields are read and the end is met at k = 7, the number the reason gives. The lines end
  // with CR LF, so no hint about LF may follow it.
  WriteBytes("kesdol.cfg", Lines({"Board", "A", "B", "C", "D", "users.dat", "top.bbs"}));
  EXPECT_THAT([] { ReadConfiguration(); },
              ThrowsMessage<RunError>(StrEq("kesdol.cfg ends after 7 of its 10 settings")));
}

TEST(ReadConfigurationTest, AByteOrderMarkIsAnErrorNamingTheEncodingAndTheRemedy) {
  struct MarkCase {
    std::string mark;
    std::string reason;
  };
  // The UTF-8 remedy starts at byte 4, past the three bytes of the mark; the UTF-16 ones leave the
  // mark in, as iconv tells the byte order by it.
  const MarkCase cases[] = {
      {"\xEF\xBB\xBF",
       "kesdol.cfg begins with EF BB BF, the byte-order mark of UTF-8: it is saved as UTF-8, and "
       "must be saved as code page 437, as with: tail -c +4 kesdol.cfg | iconv -f UTF-8 -t CP437 "
       "> kesdol.new && mv kesdol.new kesdol.cfg"},
      {"\xFF\xFE",
       "kesdol.cfg begins with FF FE, the byte-order mark of UTF-16: it is saved as UTF-16, and "
       "must be saved as code page 437, as with: iconv -f UTF-16 -t CP437 kesdol.cfg > kesdol.new "
       "&& mv kesdol.new kesdol.cfg"},
      {"\xFE\xFF",
       "kesdol.cfg begins with FE FF, the byte-order mark of UTF-16: it is saved as UTF-16, and "
       "must be saved as code page 437, as with: iconv -f UTF-16 -t CP437 kesdol.cfg > kesdol.new "
       "&& mv kesdol.new kesdol.cfg"},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.reason);
    ScratchDir scratch;
    // The mark alone, too: the file need not hold anything else to be refused for it.
    for (const std::string& bytes : {c.mark + Lines(kTypical), c.mark}) {
      // The mark is looked for before the first setting, so a file of the mark alone gives this
      // reason and not "ends after 0 of its 10 settings".
      WriteBytes("kesdol.cfg", bytes);
      EXPECT_THAT([] { ReadConfiguration(); }, ThrowsMessage<RunError>(StrEq(c.reason)));
    }
  }
}

struct ChoiceCase {
  Text value;
  bool real_names;
  bool aliases;
  bool excludes;  // the same value as the IncludeAll setting
};

TEST(ConfigurationChoicesTest, OneLetterInEitherCaseChooses) {
  // Each value goes into both settings, so a row also shows that a letter of one means nothing to
  // the other. "R " fails on its size of 2: the predicates trim nothing, as the reader has already
  // dropped the blanks around a value.
  const ChoiceCase cases[] = {
      {"R", true, false, false},     {"r", true, false, false},   {"A", false, true, false},
      {"a", false, true, false},     {"N", false, false, true},   {"n", false, false, true},
      {"Y", false, false, false},    {"y", false, false, false},  {"", false, false, false},
      {"Real", false, false, false}, {"No", false, false, false}, {"R ", false, false, false},
  };
  for (const ChoiceCase& c : cases) {
    // The quotes make the empty value and the blank in "R " visible in a failure.
    SCOPED_TRACE("\"" + c.value + "\"");
    Configuration configuration;
    configuration.name_source = c.value;
    configuration.include_all = c.value;
    EXPECT_EQ(UsesRealNames(configuration), c.real_names);
    EXPECT_EQ(UsesAliases(configuration), c.aliases);
    EXPECT_EQ(ExcludesNames(configuration), c.excludes);
  }
}

}  // namespace
}  // namespace kesdol

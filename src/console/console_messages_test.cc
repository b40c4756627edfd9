/*
 * Checks the message table by arithmetic on rows, columns and text lengths, without drawing
 * anything. The tests cover the fit on the screen, the message chosen after each category, and
 * which later messages must overwrite earlier ones.
 */
#include "console/console_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen_model.h"

namespace kesdol {
namespace {

TEST(ConsoleMessagesTest, EveryMessageFitsItsRowAboveTheBottomOfTheScreen) {
  // The list is kept by hand, so a new message has to be added here. Those with an empty text of
  // their own are left out, as their length would prove nothing.
  for (const ConsoleMessage& message :
       {kTitleMessage,        kMakerMessage,     kAuthorshipMessage,    kDonationMessage1,
        kDonationMessage2,    kRealNameMessage1, kRealNameMessage2,     kAliasMessage1,
        kAliasMessage2,       kSearchMessage,    kCompleteMessage,      kSortingMessage,
        kQuarterMessage,      kHalfMessage,      kThreeQuartersMessage, kMonoBulletinMessage,
        kAnsiBulletinMessage, kFinishedMessage,  kErrorMessage,         kExitingMessage}) {
    SCOPED_TRACE(std::string(message.text));
    // Nothing wraps, and nothing is written on the last rows, so the screen never scrolls.
    EXPECT_LE(message.column - 1 + static_cast<int>(message.text.size()), ScreenModel::kColumns);
    EXPECT_LE(message.row, 22);
    // Printable ASCII takes one column a byte, which lets size() stand for the width above.
    for (const char byte : message.text) EXPECT_TRUE(byte >= 0x20 && byte < 0x7F);
  }
  // A progress figure of up to three digits (" 100 ") ends before "% Complete".
  EXPECT_LE(kProgressFigure.column + 5, kCompleteMessage.column);
}

TEST(ConsoleMessagesTest, EachOfTheFirstThreeCategoriesRankedShowsItsShare) {
  EXPECT_EQ(RankedMessage(Category::kCalls)->text, "25% Complete");
  EXPECT_EQ(RankedMessage(Category::kUploads)->text, "50% Complete");
  EXPECT_EQ(RankedMessage(Category::kDownloads)->text, "75% Complete");
  // Null is a valid answer, so a caller must test the pointer before showing the message.
  EXPECT_EQ(RankedMessage(Category::kMessages), nullptr);
}

TEST(ConsoleMessagesTest, TheClosingMessagesCoverTheSortingAndPercentMessages) {
  EXPECT_EQ(kMonoBulletinMessage.row, kSortingMessage.row);
  EXPECT_EQ(kMonoBulletinMessage.column, kSortingMessage.column);
  // Writing a shorter text leaves the end of a longer one standing, so the padding blanks count:
  // both texts are 28 characters.
  EXPECT_EQ(kMonoBulletinMessage.text.size(), kSortingMessage.text.size());
  for (const ConsoleMessage& percent : {kQuarterMessage, kHalfMessage, kThreeQuartersMessage}) {
    EXPECT_EQ(kAnsiBulletinMessage.row, percent.row);
    EXPECT_LE(kAnsiBulletinMessage.column, percent.column);
    // The ANSI text runs from column 32 up to 53, past the percent texts' 37 up to 49.
    EXPECT_GE(kAnsiBulletinMessage.column + kAnsiBulletinMessage.text.size(),
              percent.column + percent.text.size());
  }
}

}  // namespace
}  // namespace kesdol

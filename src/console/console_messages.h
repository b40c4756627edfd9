#ifndef KESDOL_CONSOLE_CONSOLE_MESSAGES_H_
#define KESDOL_CONSOLE_CONSOLE_MESSAGES_H_

// Every console output of the program is one of these messages, each at a fixed row, column and
// PC colour (7 white, 9 light blue, 10 light green, 11 light cyan, 12 light red, 14 yellow,
// 15 bright white, 29 blinking light magenta).

#include <string_view>

#include "board/category.h"

namespace kesdol {

struct ConsoleMessage {
  int row;
  int column;
  int colour;
  std::string_view text;  // empty for the progress figure, which is a number
};

inline constexpr ConsoleMessage kTitleMessage{
    1, 17, 15, "Kestrelwandoolix   (v 1.0)         December 31, 1994"};
inline constexpr ConsoleMessage kMakerMessage{3, 21, 15,
                                              "Norvelgrath  -  The Kestrel's Aerie 555-0142"};
inline constexpr ConsoleMessage kAuthorshipMessage{5, 22, 10,
                                                   "Copyright (c) 1994 by Norvelgrath. Enjoy!"};
inline constexpr ConsoleMessage kDonationMessage1{
    21, 18, 15, "Kestrelwandoolix is DonationWare!  Please consider"};
inline constexpr ConsoleMessage kDonationMessage2{
    22, 18, 15, "sending a donation to offset author's expenses...."};
inline constexpr ConsoleMessage kRealNameMessage1{10, 36, 11, "Using Callers'"};
inline constexpr ConsoleMessage kRealNameMessage2{11, 36, 12, "     Name     "};
inline constexpr ConsoleMessage kAliasMessage1{10, 36, 11, "Using Callers'"};
inline constexpr ConsoleMessage kAliasMessage2{11, 36, 12, "    Alias"};
inline constexpr ConsoleMessage kSearchMessage{13, 33, 11, "Callers' Data Search"};
inline constexpr ConsoleMessage kCompleteMessage{14, 40, 11, "% Complete"};
inline constexpr ConsoleMessage kProgressFigure{14, 35, 12, ""};
inline constexpr ConsoleMessage kSortingMessage{16, 29, 29, "Sorting Data.....Please Wait"};
inline constexpr ConsoleMessage kQuarterMessage{17, 37, 15, "25% Complete"};
inline constexpr ConsoleMessage kHalfMessage{17, 37, 15, "50% Complete"};
inline constexpr ConsoleMessage kThreeQuartersMessage{17, 37, 15, "75% Complete"};
inline constexpr ConsoleMessage kMonoBulletinMessage{16, 29, 7, "   Creating MONO screen.    "};
inline constexpr ConsoleMessage kAnsiBulletinMessage{17, 32, 9, "Creating ANSI screen."};
inline constexpr ConsoleMessage kFinishedMessage{19, 38, 14, "Finished!"};
inline constexpr ConsoleMessage kErrorMessage{13, 19, 12, "ERROR:"};
inline constexpr ConsoleMessage kExitingMessage{13, 26, 15,
                                                "Exiting the Kestrelwandorlix program."};
// The reason of the error exit, on a terminal: under "ERROR:" when it fits the row from there, or
// else from column 1 of the same row on, wrapped at blanks (kReasonRows).
inline constexpr ConsoleMessage kReasonMessage{14, 19, 7, ""};
inline constexpr ConsoleMessage kLongReasonMessage{14, 1, 7, ""};
// The last row any message stands on, so that a terminal of one row more shows the whole screen
// with the cursor below it at the end.
inline constexpr int kLastMessageRow = 22;
// The rows a long reason may take, 14 to 22: it never passes the last message row.
inline constexpr int kReasonRows = kLastMessageRow - kLongReasonMessage.row + 1;

// The message shown once `category` is ranked, how far the ranking has come; none after the last
// category, which the bulletins' messages follow.
constexpr const ConsoleMessage* RankedMessage(Category category) {
  switch (category) {
    case Category::kCalls:
      return &kQuarterMessage;
    case Category::kUploads:
      return &kHalfMessage;
    case Category::kDownloads:
      return &kThreeQuartersMessage;
    case Category::kMessages:
      break;
  }
  return nullptr;
}

}  // namespace kesdol

#endif  // KESDOL_CONSOLE_CONSOLE_MESSAGES_H_

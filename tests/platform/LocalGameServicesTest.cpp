/*
 * Exercises leaderboards kept in a database file: signing in, reporting scores, and reading ranked
 * rows that mix the player with house entries. The LocalBoards fixture gives each test a fresh
 * folder, and open() uses the same file name within it, so opening twice in one test acts as a
 * relaunch. A score is stored only after a successful sign-in, so tests sign in before they
 * report.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/LocalGameServices.h"
#include "support/TempResources.h"

namespace {

using platform::BoardRow;
using platform::LocalGameServices;

class LocalBoards : public ::testing::Test {
 protected:
  std::unique_ptr<LocalGameServices> open(const std::string& player = "ada",
                                          std::vector<LocalGameServices::HouseEntry> house = {}) {
    return std::make_unique<LocalGameServices>(LocalGameServices::Options{dir.path() / "leaderboards.db", player, house});
  }
  static bool signIn(LocalGameServices& s) {
    bool answer = false;
    // The result is returned straight after the call, so this helper relies on the callback
    // running before signIn() returns; a later one would write to a dead local. The report()
    // helper relies on the same.
    s.signIn([&](bool ok) { answer = ok; });
    return answer;
  }
  static bool report(LocalGameServices& s, const std::string& board, int64_t score) {
    bool answer = false;
    s.reportScore(board, score, [&](bool ok) { answer = ok; });
    return answer;
  }
  testsupport::TempDir dir;
};

TEST_F(LocalBoards, AReportWhileSignedOutFailsAndStoresNothing) {
  auto boards = open();
  EXPECT_FALSE(boards->isSignedIn());
  EXPECT_FALSE(report(*boards, "levels", 4));
  // Signing in afterwards shows that the refused score was not kept back and stored later.
  ASSERT_TRUE(signIn(*boards));
  EXPECT_TRUE(boards->topScores("levels", 5).empty());
}

TEST_F(LocalBoards, ABoardKeepsThePlayersBestAndRanksEveryoneByScore) {
  auto boards = open("ada", {{"Pellwick", "levels", 15}, {"Rooster", "levels", 6}, {"Pellwick", "bits", 250}});
  ASSERT_TRUE(signIn(*boards));
  EXPECT_TRUE(report(*boards, "levels", 9));
  EXPECT_TRUE(report(*boards, "levels", 7)) << "a lower score is accepted and changes nothing";
  EXPECT_EQ(boards->topScores("levels", 5), (std::vector<BoardRow>{
                                                {1, "Pellwick", 15, false}, {2, "ada", 9, true}, {3, "Rooster", 6, false}}));
  // The player has reported nothing on this board and so has no row, not even one with a score of
  // 0.
  EXPECT_EQ(boards->topScores("bits", 5), (std::vector<BoardRow>{{1, "Pellwick", 250, false}}));
}

TEST_F(LocalBoards, ThePlayersRowFollowsTheBestWhenItIsNotAmongThem) {
  auto boards = open("ada", {{"A", "levels", 30}, {"B", "levels", 20}, {"C", "levels", 20}});
  ASSERT_TRUE(signIn(*boards));
  ASSERT_TRUE(report(*boards, "levels", 2));
  // A limit of 2 gives three rows, because the player's own row is added when it falls outside the
  // limit. Three scores (30, 20, 20) beat 2, so its rank is 4, though C is not shown.
  EXPECT_EQ(boards->topScores("levels", 2), (std::vector<BoardRow>{
                                                {1, "A", 30, false}, {2, "B", 20, false}, {4, "ada", 2, true}}));
  EXPECT_EQ(boards->topScores("levels", 3)[2], (BoardRow{2, "C", 20, false})) << "equal scores share a rank";
}

TEST_F(LocalBoards, ScoresSurviveARelaunchAndHouseEntriesAreNotDoubled) {
  const std::vector<LocalGameServices::HouseEntry> house = {{"Pellwick", "levels", 15}};
  {
    auto boards = open("ada", house);
    ASSERT_TRUE(signIn(*boards));
    ASSERT_TRUE(report(*boards, "levels", 21));
  }
  // The same house list is passed again over the stored file; Pellwick must still appear once.
  auto again = open("ada", house);
  EXPECT_FALSE(again->isSignedIn()) << "a run starts signed out";
  ASSERT_TRUE(signIn(*again));
  EXPECT_EQ(again->topScores("levels", 5),
            (std::vector<BoardRow>{{1, "ada", 21, true}, {2, "Pellwick", 15, false}}));
}

TEST_F(LocalBoards, SignInFailsWhenRefusedOrWhenTheFileCannotBeMade) {
  auto refused = open();
  refused->refuseSignIn = true;
  EXPECT_FALSE(signIn(*refused));
  EXPECT_FALSE(refused->isSignedIn());

  std::ofstream(dir.path() / "blocker") << "a file where a folder should be";
  // "blocker" is a regular file, so no folder or database can be made beneath it and sign-in has
  // to fail.
  LocalGameServices broken({dir.path() / "blocker" / "leaderboards.db", "ada", {}});
  EXPECT_FALSE(signIn(broken));
  EXPECT_FALSE(report(broken, "levels", 3));
  EXPECT_TRUE(broken.topScores("levels", 5).empty());
}

TEST_F(LocalBoards, ShowingTheBoardsAsksTheGameToDrawThem) {
  auto boards = open();
  boards->showLeaderboards();  // nobody to ask: nothing happens
  int opened = 0;
  boards->setScreenOpener([&] { ++opened; });
  boards->showLeaderboards();
  EXPECT_EQ(opened, 1);
}

TEST(BoardName, KeepsPrintableTextOfAtMost24Bytes) {
  // Control bytes are dropped one by one, so an escape sequence leaves its printable tail "[31m",
  // and a name with nothing left becomes "Player". In the cut case, 23 x's and a two-byte letter
  // make 25 bytes; the limit of 24 falls inside the letter, so all of it goes and 23 bytes remain.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ada", "ada"},
      {"", "Player"},
      {"\x01\x1b[31m", "[31m"},
      {"\x7f\n\t", "Player"},
      {std::string(40, 'x'), std::string(24, 'x')},
      {std::string(23, 'x') + "\xc3\xa9", std::string(23, 'x')},  // é would be cut in half
      {"J\xc3\xbcrgen", "J\xc3\xbcrgen"},
  };
  for (const auto& [raw, expected] : cases) EXPECT_EQ(platform::boardName(raw), expected) << raw;
}

}  // namespace

/*
 * Checks the leaderboards from both ends: what the game posts and when, and what the board screen
 * draws. The first tests use a recording service and compare its reports with the
 * postingScoreState kept in the store, which carries an owed post from a level pass to a later
 * sign-in. The others swap in the desktop's own boards and read the rows from the scene. There a
 * press on Scores signs in first if need be, and a frame must run before the screen is looked for.
 */
#include "engine/ui/Layout.h"
#include "platform/LocalGameServices.h"
#include "round/RoundView.h"
#include "services/PWLeaderboardScreen.h"
#include "services/ServicesFixture.h"
#include "support/TempResources.h"

namespace {

class Leaderboards : public ServicesFixture {
 protected:
  // The cast is unchecked and holds only while boards is the recording double. LocalLeaderboards
  // puts another service there, so its tests must not call this.
  platform::RecordingGameServices& recording() { return static_cast<platform::RecordingGameServices&>(*boards); }
  game::PWGooglePlayServices& play() { return *component<game::PWGooglePlayServices>(); }
};

TEST_F(Leaderboards, APassWhileSignedOutIsOwedAndTheNextSignInPostsTheValuesStoredThen) {
  store->setInt("score", 7);
  store->setInt("egg_counter", 30);
  start();
  gameManager().LevelPassedF(10.f);
  EXPECT_EQ(store->getText("postingScoreState"), "delayed");
  EXPECT_TRUE(recording().reports.empty());

  store->setInt("egg_counter", 34);  // bits sent since, before the player signs in
  play().SignIn();
  using Report = platform::RecordingGameServices::Report;
  // The pass raised the score from 7 to 8. The second value is 34 and not 30, because an owed post
  // keeps no numbers of its own and reads the store at sign-in.
  EXPECT_EQ(recording().reports, (std::vector<Report>{{play().leaderboard_id_1, 8}, {play().leaderboard_id_2, 34}}));
  EXPECT_EQ(store->getText("postingScoreState"), "success");
  play().SignIn();  // already signed in: nothing owed, nothing posted again
  EXPECT_EQ(recording().reports.size(), 2u);
}

TEST_F(Leaderboards, AFailedSignInKeepsThePostOwedAndShowsNoAlertWithoutDebugLogging) {
  start();
  recording().signInSucceeds = false;
  store->setText("postingScoreState", "delayed");
  play().SignIn();
  EXPECT_TRUE(recording().reports.empty());
  EXPECT_EQ(store->getText("postingScoreState"), "delayed");
  EXPECT_FALSE(tagged("PWAlertViewCanvas"));
  // The sign-in question counts as settled even though it failed, so nothing that waits for this
  // flag is held up by a player without an account.
  EXPECT_TRUE(component<game::PWConfig>()->gameServicesSetForRelease);
}

// The desktop's own boards in a temporary folder, drawn by the game.
class LocalLeaderboards : public Leaderboards {
 protected:
  // Runs before the test body, so the boards are in place when the test calls start(). Both seeded
  // scores, 15 and 6, go to the level board and the bits board begins empty; the tests below rely
  // on both facts.
  void SetUp() override {
    local = std::make_shared<platform::LocalGameServices>(platform::LocalGameServices::Options{
        dir.path() / "leaderboards.db",
        "ada",
        {{"Pellwick", "CgkIwobbletlevels1", 15}, {"Rooster", "CgkIwobbletlevels1", 6}}});
    boards = local;
  }
  // Gives an empty list when the screen is not open or has no such list. The pointers belong to
  // the scene and must not be used after the screen has closed.
  std::vector<engine::SceneObject*> rows(const char* list) {
    std::vector<engine::SceneObject*> out;
    auto* screen = tagged(game::PWLeaderboardScreen::kTag);
    if (auto* parent = screen ? named(*screen, list) : nullptr) {
      auto* section = parent;
      if (auto* r = named(*section, "Rows"))
        for (auto& child : r->children()) out.push_back(child.get());
    }
    return out;
  }
  static std::string text(engine::SceneObject& row, const char* part) {
    return named(row, part)->getComponent<engine::TextLabel>()->text;
  }
  testsupport::TempDir dir;
  std::shared_ptr<platform::LocalGameServices> local;
};

TEST_F(LocalLeaderboards, TheBoardWhileSignedOutSignsInFirstAndTheNextPressShowsTheRanks) {
  start();
  store->setInt("egg_counter", 12);
  gameManager().Scores();
  frame();
  EXPECT_TRUE(local->isSignedIn());
  EXPECT_FALSE(tagged(game::PWLeaderboardScreen::kTag)) << "the board is not shown in the press that signs in";

  play().PostScoreToLeaderboardAndroid(1, 9);
  play().PostScoreToLeaderboardAndroid(2, 12);
  gameManager().Scores();
  frame();
  ASSERT_TRUE(tagged(game::PWLeaderboardScreen::kTag));
  auto levels = rows("LevelBoard");
  // The posted 9 falls between the seeded 15 and 6, so the player is second, at index 1. This must
  // be an ASSERT, since the rows are indexed right after it.
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(text(*levels[0], "Name"), "Pellwick");
  EXPECT_EQ(text(*levels[1], "Rank"), "2");
  EXPECT_EQ(text(*levels[1], "Name"), "ada");
  EXPECT_EQ(text(*levels[1], "Score"), "9");
  auto* screen = component<game::PWLeaderboardScreen>();
  EXPECT_EQ(levels[1]->getComponent<engine::Image>()->color, screen->playerRowColor) << "the player's row stands out";
  EXPECT_NE(levels[0]->getComponent<engine::Image>()->color, screen->playerRowColor);
  // The y axis points up, so the top edge of the second row must lie at or below the bottom edge
  // of the first; one unit is left for rounding.
  EXPECT_LT(engine::screenRectOf(*levels[1]).max.y, engine::screenRectOf(*levels[0]).min.y + 1.f) << "rows stack downwards";
  auto bits = rows("BitsBoard");
  ASSERT_EQ(bits.size(), 1u);
  EXPECT_EQ(text(*bits[0], "Score"), "12");

  gameManager().Scores();  // a second press while it is open opens no second screen
  frame();
  EXPECT_EQ(engine().findAll<game::PWLeaderboardScreen>().size(), 1u);
  named(*tagged(game::PWLeaderboardScreen::kTag), "CloseButton")->getComponent<engine::Button>()->press();
  frame();
  EXPECT_FALSE(tagged(game::PWLeaderboardScreen::kTag));
}

TEST_F(LocalLeaderboards, TapsOnTheBoardOverTheGameSendNoBit) {
  start();
  play().SignIn();
  gameManager().Scores();
  frame();
  ASSERT_TRUE(tagged(game::PWLeaderboardScreen::kTag));
  const auto round = game::RoundView::current(engine());
  ASSERT_TRUE(round.hasRound());
  auto& input = engine().input();
  // Touch and key are both tried, as either could send a bit by itself. The press and the release
  // get a frame each, so the game sees both.
  input.pressTouch(0, {270.f, 700.f});  // inside the round's touch band, behind the board
  frame();
  input.releaseTouch(0);
  frame();
  input.tapKey(engine::Key::Space);
  frames(3);
  EXPECT_EQ(round.sent(), 0) << "the board holds the input while it is up";

  named(*tagged(game::PWLeaderboardScreen::kTag), "CloseButton")->getComponent<engine::Button>()->press();
  frame();
  input.tapKey(engine::Key::Space);
  frames(3);
  // Exactly 1 also shows that the earlier tap and key were dropped, not kept back and delivered
  // once the board had closed.
  EXPECT_EQ(round.sent(), 1) << "closed, the round has the taps again";
}

TEST_F(LocalLeaderboards, AnEmptyBoardSaysSo) {
  start();
  play().SignIn();
  gameManager().Scores();
  frame();
  auto bits = rows("BitsBoard");
  // The notice takes up a row of its own, so one row does not mean one score; the blank rank tells
  // it apart from a real entry.
  ASSERT_EQ(bits.size(), 1u);
  EXPECT_EQ(text(*bits[0], "Name"), "no scores yet");
  EXPECT_EQ(text(*bits[0], "Rank"), "");
}

}  // namespace

/*
 * Drives the game manager through passes, fails, pauses and navigation, and checks what ends up in
 * the store, the analytics and the leaderboards. A typical test stores its progress numbers,
 * starts a round that cannot end by itself, and then calls the pass or fail method directly.
 * Bookkeeping is checked straight after that call, while scene changes need frames to run first. A
 * test that loops over cases makes a new store for each row, before the session that will use it.
 */
#include "flow/FlowFixture.h"
#include "engine/render/Renderers.h"
#include "flow/PWGameManager.h"
#include "views/PWAlertView.h"

namespace {

// A round that stays open: one bit waits in the queue and nothing is tapped.
TestLevel openRound() {
  TestLevel level;
  level.bits = 1;
  return level;
}

}  // namespace

TEST_F(FlowFixture, PassAndFailBookkeeping) {
  struct Case {
    const char* name;
    int score, replay, fails;
    bool pass;
    int wantScore, wantReplay, wantFails;
    const char* result;
    std::vector<platform::RecordingGameServices::Report> posts;
    std::vector<std::string> events;
  };
  // A normal pass moves the score from 7 to 8, resets the fails and posts the new score with the
  // egg count. A pass in a replay moves only the replay number, 3 to 4, and posts nothing; when it
  // reaches the score, 6 to 7, it returns to 0. A negative replay stays as it is and holds the
  // score too. A fail raises the counter from 2 to 3, and its event carries the new count.
  const std::vector<Case> cases = {
      {"pass in normal play", 7, 0, 2, true, 8, 0, 0, "pass", {{"CgkIwobbletlevels1", 8}, {"CgkIwobbletbitsnt2", 40}},
       {"app_flow_pass", "app_flow_level_7_pass"}},
      {"pass in a replay", 7, 3, 0, true, 7, 4, 0, "pass", {}, {"app_flow_pass", "app_flow_level_7_pass"}},
      {"replay catches up", 7, 6, 0, true, 7, 0, 0, "pass", {}, {"app_flow_pass", "app_flow_level_7_pass"}},
      {"negative replay", 7, -2, 0, true, 7, -2, 0, "pass", {}, {"app_flow_pass", "app_flow_level_7_pass"}},
      {"third fail in a row", 5, 0, 2, false, 5, 0, 3, "fail", {}, {"app_flow_fail", "app_flow_level_5_fail_3_attempts"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = engine::Store::inMemory();
    store->setInt("score", c.score);
    store->setInt("replayScore", c.replay);
    store->setInt("failCounter", c.fails);
    store->setInt("egg_counter", 40);
    boards->reports.clear();
    startWithServices(openRound());
    // Starting the round sends events of its own, which must not mix with those of the outcome.
    analytics->events.clear();
    if (c.pass)
      gm()->LevelPassedF(3.f);
    else
      gm()->LevelFailedF(2.5f);
    EXPECT_TRUE(gm()->GameOver);
    EXPECT_EQ(store->getInt("score"), c.wantScore);
    EXPECT_EQ(store->getInt("replayScore"), c.wantReplay);
    EXPECT_EQ(store->getInt("failCounter"), c.wantFails);
    EXPECT_EQ(store->getText("lastlevelresult"), c.result);
    EXPECT_EQ(boards->reports, c.posts);
    EXPECT_EQ(analytics->events, c.events);
  }
}

TEST_F(FlowFixture, GameStartRecordsTheSceneAndReportsTheLevel) {
  store->setInt("score", 7);
  startWithServices(openRound());
  EXPECT_EQ(store->getInt("sceneNumber"), 3);
  EXPECT_EQ(store->getText("lastscore"), "7");
  EXPECT_TRUE(has("app_flow_play"));
  // This event follows the stored score, while the next one names the level that was actually
  // loaded.
  EXPECT_TRUE(has("app_flow_level_7"));
  EXPECT_TRUE(has("app_flow_core_level_" + std::to_string(kLevel)));
}

TEST_F(FlowFixture, AnalyticsAreDroppedUntilTheServicesAreSetUp) {
  startWithServices(openRound());
  // Switched off only after the start, so the round itself begins in the usual way.
  session->engine().find<game::PWFirebaseManager>()->firebaseInitialized = false;
  analytics->events.clear();
  gm()->LevelFailedF(2.5f);
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(FlowFixture, APassWhileSignedOutIsOwedAndPostedAfterTheNextSignIn) {
  boards->signedIn = false;
  store->setInt("score", 4);
  startWithServices(openRound());
  gm()->LevelPassedF(3.f);
  EXPECT_TRUE(boards->reports.empty());
  EXPECT_EQ(store->getText("postingScoreState"), "delayed");
  // The egg count changes after the pass, and the post carries 12. The owed numbers are thus read
  // from the store at sign-in, not saved at the time of the pass.
  store->setInt("egg_counter", 12);
  session->engine().find<game::PWGooglePlayServices>()->SignIn();
  using Report = platform::RecordingGameServices::Report;
  EXPECT_EQ(boards->reports, (std::vector<Report>{{"CgkIwobbletlevels1", 5}, {"CgkIwobbletbitsnt2", 12}}));
  EXPECT_EQ(store->getText("postingScoreState"), "success");
}

TEST_F(FlowFixture, TheEndDelayWaitsInGameTimeAndThenTheNextRoundLoads) {
  startWithServices(openRound());
  gm()->LevelFailedF(2.5f);
  session->engine().time().timeScale = 0.f;  // a pause holds the pending end
  // 300 frames are 5 s of real time, twice the delay, yet none of it counts at time scale 0.
  frames(300);
  ASSERT_NE(gm(), nullptr);
  EXPECT_FALSE(gm()->EndScreen);
  session->engine().time().timeScale = 1.f;
  // 140 frames are about 2.33 s of game time, just short of the 2.5 s delay. The 20 frames further
  // down bring it to about 2.67 s, past the end.
  frames(140);
  ASSERT_NE(gm(), nullptr) << "not before 2.5 s";
  EXPECT_FALSE(gm()->EndScreen);
  auto* before = gm();
  frames(20);
  EXPECT_NE(gm(), before) << "the game scene was loaded afresh";
  EXPECT_EQ(store->getText("lastlevelresult"), "");
  EXPECT_FALSE(gm()->GameOver);
}

TEST_F(FlowFixture, NavigationWaitsWhileARoundsEndIsPending) {
  startWithServices(openRound());
  gm()->LevelPassedF(3.f);
  gm()->PauseGame();
  EXPECT_FALSE(gm()->GamePaused) << "pausing after the outcome changes nothing";
  auto* before = gm();
  gm()->GoToHome();
  gm()->GoToGame();
  // A scene change asked for by either call would show after this frame.
  frame();
  EXPECT_EQ(gm(), before);
  EXPECT_EQ(session->engine().sceneName(), "PWCore");
}

TEST_F(FlowFixture, PassingTheLastLevelShowsTheFinalAlertInsteadOfANewRound) {
  store->setInt("score", 50);
  startWithServices(openRound());
  gm()->LevelPassedF(3.f);
  EXPECT_EQ(store->getInt("score"), 51);
  auto* manager = gm();
  // The limit of 4 s leaves room for the 3 s delay given to the pass.
  ASSERT_TRUE(runUntil([&] { return manager->EndScreen; }, 4.f));
  frame();
  EXPECT_EQ(gm(), manager) << "the player stays in the game scene";
  auto alert = session->engine().findWithTag("PWAlertViewCanvas");
  ASSERT_TRUE(alert);
  std::vector<std::string> texts;
  // Gathers the texts of the alert and everything below it, so the test does not depend on how its
  // objects are nested.
  std::function<void(engine::SceneObject&)> collect = [&](engine::SceneObject& o) {
    if (auto* t = o.getComponent<engine::TextLabel>()) texts.push_back(t->text);
    for (auto& c : o.children()) collect(*c);
  };
  collect(*alert);
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "more levels are on the way!\n\nplease share Wobblet with your friends and family! :)"),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "close"), texts.end());
  // Its button closes it.
  std::function<engine::Button*(engine::SceneObject&)> findButton = [&](engine::SceneObject& o) -> engine::Button* {
    if (auto* b = o.getComponent<engine::Button>()) return b;
    for (auto& c : o.children())
      if (auto* b = findButton(*c)) return b;
    return nullptr;
  };
  findButton(*alert)->press();
  frame();
  EXPECT_FALSE(session->engine().findWithTag("PWAlertViewCanvas"));
}

TEST_F(FlowFixture, AMissingLevelShowsTheLoadingErrorAndStillReportsIt) {
  store->setInt("score", 0);
  store->setInt("replayScore", -1);  // asks for level 0, which does not exist
  // No level file is written here. The start must still succeed, so that the alert and the event
  // can be checked.
  startServicesLevel(0);
  EXPECT_EQ(currentLevel(), 0);
  EXPECT_TRUE(session->engine().findWithTag("PWAlertViewCanvas"));
  EXPECT_TRUE(has("app_flow_core_level_0"));
  EXPECT_FALSE(session->engine().find<game::BitHelper>());
}

// A level chosen for the scene (--level N) behind the stored progress is a replay of it.
TEST_F(FlowFixture, PassingALevelChosenBehindTheProgressLeavesTheProgressAlone) {
  struct Case {
    int chosen, score, wantScore;
    bool posted;
  };
  // Levels 1 and 9 lie behind score 10, so passing them changes and posts nothing. Level 10 is the
  // current one and gives 11. Level 12 lies ahead but also gives 11: progress rises by one from
  // the score and does not jump to the chosen level.
  for (const Case& c : {Case{1, 10, 10, false}, Case{9, 10, 10, false}, Case{10, 10, 11, true}, Case{12, 10, 11, true}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.chosen << " with score " << c.score);
    store = engine::Store::inMemory();
    store->setInt("score", c.score);
    boards->reports.clear();
    resources.writeJson("PW/PWPrefabs/Levels/PWBITSL" + std::to_string(c.chosen), openRound().toJson());
    startServicesLevel(c.chosen);
    ASSERT_EQ(currentLevel(), c.chosen);
    gm()->LevelPassedF(3.f);
    EXPECT_EQ(store->getInt("score"), c.wantScore);
    EXPECT_EQ(store->getInt("replayScore"), 0);
    EXPECT_EQ(store->getText("lastlevelresult"), "pass");
    EXPECT_EQ(!boards->reports.empty(), c.posted);
  }
}

TEST_F(FlowFixture, ACounterAtItsEndStaysThere) {
  // One more fail would overflow a 32-bit counter, so it must stay at its maximum, and the event
  // reports that same number.
  store->setInt("failCounter", INT32_MAX);
  startWithServices(openRound());
  gm()->LevelFailedF(2.5f);
  EXPECT_EQ(store->getInt("failCounter"), INT32_MAX);
  EXPECT_TRUE(has("app_flow_level_1_fail_2147483647_attempts"));
}

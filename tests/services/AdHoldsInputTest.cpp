#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "engine/ui/Modal.h"
#include "menu/CloseTutView.h"
#include "menu/PWRewardedAd.h"
#include "round/BitHelper.h"
#include "services/OnlineFixture.h"

namespace {

using onlinetest::OnlineFixture;

// A full-screen ad on screen over the round or the menu, with the ads switched on by the
// configuration server and every counted game start due for an interstitial.
class AdHoldsInput : public OnlineFixture {
 protected:
  void launchIntoTheRound() {
    serve({{"wobblet_ads_available_android", "on"},
           {"wobblet_ads_banners_android", "on"},
           {"wobblet_ads_inters_android", "on"}});
    launchOnline();
    ASSERT_TRUE(runUntil([&] { return scene() == "PWCore" && component<game::BitHelper>(); }, 3.f));
    frames(2);
    if (auto* tutorial = component<game::CloseTutView>()) tutorial->CloseTutViewNow();
    frames(2);
    ASSERT_TRUE(manager().InterCheck()) << "an interstitial is loaded";
  }
  game::PWGoogleAdManager& manager() { return *component<game::PWGoogleAdManager>(); }
  float bitsSent() { return component<game::BitHelper>()->CircC; }
  void spaceThenFrames() {
    session->engine().input().tapKey(engine::Key::Space);
    frames(3);
  }
  void touchThenFrames(glm::vec2 at) {
    session->engine().input().pressTouch(0, at);
    frame();
    session->engine().input().releaseTouch(0);
    frames(3);
  }
  glm::vec2 middleOfTheScreen() {
    return {session->engine().screenWidth / 2.f, session->engine().screenHeight * 0.4f};
  }
};

// The space key and a tap reach the round while no ad is up; while the interstitial is up
// neither does, and once the player has closed it the round takes them again.
TEST_F(AdHoldsInput, TheRoundBehindAnInterstitialTakesNoKeyAndNoTap) {
  launchIntoTheRound();
  spaceThenFrames();
  const float before = bitsSent();
  ASSERT_GE(before, 1.f) << "with no ad up the space key sends a bit";

  manager().showAdFrequency = 0;
  manager().ShowInterstitialAd(true, false, false);
  ASSERT_EQ(ads->shown, 1);
  EXPECT_TRUE(manager().holdsInput());
  ASSERT_NE(engine::topModal(session->engine()), nullptr);
  spaceThenFrames();
  touchThenFrames(middleOfTheScreen());
  spaceThenFrames();
  EXPECT_EQ(bitsSent(), before) << "the round behind the ad took a key or a tap";

  ads->closeShown();
  frame();
  EXPECT_FALSE(manager().holdsInput());
  EXPECT_EQ(engine::topModal(session->engine()), nullptr);
  spaceThenFrames();
  EXPECT_GT(bitsSent(), before) << "after the ad closed the round takes the space key again";
  EXPECT_TRUE(manager().InterCheck()) << "closing it loaded the next one";
}

// The hold lives on the services object: a scene loaded behind the ad (the round ending, the
// menu coming back) does not free the input while the ad is still up.
TEST_F(AdHoldsInput, TheHoldOutlastsASceneLoadBehindTheAd) {
  launchIntoTheRound();
  manager().showAdFrequency = 0;
  manager().ShowInterstitialAd(true, false, false);
  ASSERT_TRUE(manager().holdsInput());
  session->engine().loadScene("PWMenu");
  ASSERT_TRUE(runUntil([&] { return scene() == "PWMenu"; }, 2.f));
  frames(2);
  EXPECT_TRUE(manager().holdsInput());
  EXPECT_NE(engine::topModal(session->engine()), nullptr);
  ads->closeShown();
  frame();
  EXPECT_FALSE(manager().holdsInput());
}

// Earn → WATCH plays the interstitial too, and the menu's buttons behind it take no press
// until it is closed.
TEST_F(AdHoldsInput, TheRewardedAdHoldsTheMenuBehindIt) {
  launchIntoTheRound();
  session->engine().loadScene("PWMenu");
  ASSERT_TRUE(runUntil([&] { return scene() == "PWMenu" && component<game::PWRewardedAd>(); }, 2.f));
  frames(2);
  component<game::PWRewardedAd>()->PlayAdPressed();
  ASSERT_EQ(ads->shown, 1);
  ASSERT_TRUE(manager().holdsInput());
  auto* settings = named("PWMainMenuSettings");
  ASSERT_NE(settings, nullptr);
  const int pressesBefore = static_cast<int>(std::count(journal->begin(), journal->end(), "event app_flow_settings"));
  touchThenFrames(engine::screenRectOf(*settings).centre());
  EXPECT_EQ(std::count(journal->begin(), journal->end(), "event app_flow_settings"), pressesBefore)
      << "the settings button behind the ad took the press";
  ads->closeShown();
  frame();
  touchThenFrames(engine::screenRectOf(*settings).centre());
  EXPECT_EQ(std::count(journal->begin(), journal->end(), "event app_flow_settings"), pressesBefore + 1);
}

}  // namespace

/*
 * Follows the reward card from the menu's earn button to its play and close buttons. Each test
 * opens the card first; the play button then shows an advertisement if one is loaded, or an alert
 * if none is. Services and journal are swapped or cleared after the card is up, so only later
 * presses are recorded.
 */
#include <gtest/gtest.h>

#include "state/PWConfig.h"
#include "services/PWGoogleAdManager.h"
#include "support/LaunchFixture.h"
#include "menu/PWRewardedAd.h"

namespace {

class RewardCard : public testsupport::LaunchFixture {
 protected:
  void openCard() {
    launchAndComeBackToTheMenu();
    named("PWMainMenuEarn")->getComponent<engine::Button>()->press();
    frame();
    card = tagged("PWRewardViewCanvas").get();
    ASSERT_NE(card, nullptr);
  }
  // The search is limited to the card, as other dialogs also have a button named "CloseButton".
  void press(const char* name) { named(name, card)->getComponent<engine::Button>()->press(); }
  int cards() {
    int n = 0;
    for (auto& root : session->engine().roots())
      if (root->tag == "PWRewardViewCanvas" && !root->destroyed()) ++n;
    return n;
  }
  // Gives an empty text when no alert is up, which the loaded case uses to check that none
  // appeared.
  std::string alertText() {
    auto alert = tagged("PWAlertViewCanvas");
    return alert ? named("Message", alert.get())->getComponent<engine::TextLabel>()->text : "";
  }
  engine::SceneObject* card = nullptr;
};

}  // namespace

TEST_F(RewardCard, WithoutALoadedAdThePlayButtonSaysTheAdIsUnavailable) {
  openCard();
  journal->clear();
  press("PlayAdButton");
  frame();
  EXPECT_EQ(alertText(), "ad currently unavailable");
  EXPECT_EQ((*journal)[0], testsupport::kClick);
}

TEST_F(RewardCard, WithALoadedAdThePlayButtonShowsIt) {
  store->setText("ads", "on");
  store->setText("interAds", "on");
  openCard();
  auto ads = std::make_shared<platform::RecordingAds>();
  // The recording service has to be in place before the load request below, so that the request
  // reaches it.
  session->engine().services().provide<platform::AdsService>(ads);
  auto* manager = component<game::PWGoogleAdManager>();
  ASSERT_TRUE(component<game::PWConfig>()->adsSetForRelease);
  manager->RequestAndLoadInterstitialAd();
  ASSERT_TRUE(manager->InterCheck());
  press("PlayAdButton");
  frame();
  EXPECT_EQ(ads->shown, 1);
  EXPECT_EQ(alertText(), "");
}

TEST_F(RewardCard, AnEarnPressWithTheCardUpAddsNoSecondCardAndTheCloseButtonRemovesIt) {
  openCard();
  // The press goes straight to the button, past the card that covers it, so a second card has to
  // be prevented by the opening code itself.
  named("PWMainMenuEarn")->getComponent<engine::Button>()->press();
  frame();
  EXPECT_EQ(cards(), 1);
  journal->clear();
  press("CloseButton");
  frame();
  EXPECT_EQ(cards(), 0);
  EXPECT_EQ(*journal, (testsupport::Journal{testsupport::kClick, testsupport::kLight}));
}

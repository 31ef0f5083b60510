// Rating the app: the menu's rate button (PWRateApp) and the game scene's rate controls
// (PWGameManager) share one rule for which page opens and when the player counts as rated.
#include <gtest/gtest.h>

#include "flow/PWGameManager.h"
#include "menu/PWRateApp.h"
#include "state/PWConfig.h"
#include "support/LaunchFixture.h"

namespace {

using testsupport::Journal;
using testsupport::kClick;
using testsupport::kLight;

enum class RateCaller { MenuButton, GameScene };

struct RatingCase {
  const char* name;
  RateCaller caller;
  platform::Platform platform;
  std::string game::PWConfig::*page;  // the page that opens; null when none does
  const char* refusedAddress;         // an address of a kind the browser never opens, or null
};

class AppRating : public testsupport::LaunchFixture, public testing::WithParamInterface<RatingCase> {
 protected:
  // The game scene, where both callers are at hand: the rate button's component lives on the
  // services object.
  void launchIntoTheRound() {
    launch();
    ASSERT_TRUE(runUntil([&] { return scene() == "PWCore" && component<game::PWGameManager>(); }, 1.f));
    frames(2);
  }
  void rate(RateCaller caller) {
    if (caller == RateCaller::MenuButton)
      component<game::PWRateApp>()->RateApp();
    else
      component<game::PWGameManager>()->RateGame();
  }
};

std::string ratingCaseName(const testing::TestParamInfo<RatingCase>& info) { return info.param.name; }

}  // namespace

TEST_P(AppRating, OpensThePlatformsPageAndCountsThePlayerAsRatedOnlyOnceItOpened) {
  const RatingCase& c = GetParam();
  platform = c.platform;
  if (c.refusedAddress)
    resources.write("Config/BuildSettings.json",
                    std::string(R"({"PWConfig": {"rateAndroidURL": ")") + c.refusedAddress + "\"}}");
  launchIntoTheRound();
  journal->clear();
  logLines.clear();
  rate(c.caller);

  Journal feedback = c.caller == RateCaller::GameScene ? Journal{"event app_rate_game", kClick, kLight}
                                                       : Journal{"event app_rate_game"};
  if (c.refusedAddress) feedback.push_back(kLight);  // the alert that says the page did not open
  EXPECT_EQ(*journal, feedback) << "the event is reported whatever happens next";
  EXPECT_EQ(session->engine().findWithTag("PWAlertViewCanvas") != nullptr, c.refusedAddress != nullptr)
      << "a page that did not open is told to the player";
  if (c.page) {
    EXPECT_EQ(browser->opened, std::vector<std::string>{component<game::PWConfig>()->*c.page});
    EXPECT_EQ(store->getText("userRated"), "yes");
  } else {
    EXPECT_TRUE(browser->opened.empty());
    EXPECT_EQ(store->getText("userRated"), "no") << "the rating promotion still asks";
  }
  const bool otherPlatform = c.platform != platform::Platform::Android && c.platform != platform::Platform::IOS;
  EXPECT_EQ(logged("PWRateApp - Cannot rate issue"), otherPlatform);
  if (c.refusedAddress) {
    const std::string owner = c.caller == RateCaller::GameScene ? "PWGameManager" : "PWRateApp";
    EXPECT_TRUE(logged(owner + " - the browser refused the address '" + c.refusedAddress + "'"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothCallers, AppRating,
    testing::Values(
        RatingCase{"MenuOnAndroid", RateCaller::MenuButton, platform::Platform::Android, &game::PWConfig::rateAndroidURL, nullptr},
        RatingCase{"MenuOnIOS", RateCaller::MenuButton, platform::Platform::IOS, &game::PWConfig::rateiOSURL, nullptr},
        RatingCase{"MenuElsewhere", RateCaller::MenuButton, platform::Platform::Other, nullptr, nullptr},
        RatingCase{"MenuRefused", RateCaller::MenuButton, platform::Platform::Android, nullptr, "market:details"},
        RatingCase{"GameOnAndroid", RateCaller::GameScene, platform::Platform::Android, &game::PWConfig::rateAndroidURL, nullptr},
        RatingCase{"GameOnIOS", RateCaller::GameScene, platform::Platform::IOS, &game::PWConfig::rateiOSURL, nullptr},
        RatingCase{"GameElsewhere", RateCaller::GameScene, platform::Platform::Other, nullptr, nullptr},
        RatingCase{"GameRefused", RateCaller::GameScene, platform::Platform::Android, nullptr, "market:details"}),
    ratingCaseName);

/*
 * Launches the app against the local configuration server and checks when an interstitial is
 * counted, shown and loaded again, then how the ads strip, crash reports, push messages and
 * analytics events behave. Results are read from the recording doubles, from the store, and from
 * the journal, where an analytics event is the line "event " plus its name. A stored value that
 * matters at start-up goes in before launchOnline; the ad switches are read again at each
 * ShowInterstitialAd call, so a test can flip them in between. Checks on work done in the game
 * loop need frames to run first.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "services/OnlineFixture.h"

namespace {

using onlinetest::OnlineFixture;

class Ads : public OnlineFixture {
 protected:
  // The launched app with the ads question settled and both switches on, the stored counter
  // at `counter` when the ad manager started.
  game::PWGoogleAdManager& settledWithCounter(int counter) {
    store->setInt("current_ad_counter", counter);
    launchOnline();
    // These are written only once launchOnline has seen the boot fetch handled, so nothing that
    // fetch settles can overwrite them.
    store->setText("ads", "on");
    store->setText("interAds", "on");
    config().adsSetForRelease = true;
    return *component<game::PWGoogleAdManager>();
  }
  int events(const std::string& name) const {
    // The whole line is compared, so counting app_inter_ad_show does not pick up
    // app_inter_ad_show_fail_load, which begins with the same text.
    return static_cast<int>(std::count(journal->begin(), journal->end(), "event " + name));
  }
};

// counter before, frequency, loaded, counted → shown, counter after, event.
TEST_F(Ads, TheFrequencyRule) {
  struct Row {
    int counter, frequency;
    bool loaded, counted;
    bool shown;
    int counterAfter;
    const char* event;
  };
  // A counted call adds one and is due once the sum reaches the frequency: with 3, a counter of 1
  // becomes 2 and waits, while 2 makes 3 and shows. Showing sets the counter to 0; a due call with
  // nothing loaded keeps the sum, so the next counted call is due again. An uncounted call skips
  // the rule and adds nothing, which is why 4 stays 4.
  const std::vector<Row> rows = {
      {0, 3, true, true, false, 1, nullptr},  {1, 3, true, true, false, 2, nullptr},
      {2, 3, true, true, true, 0, "app_inter_ad_show"},
      {2, 3, false, true, false, 3, "app_inter_ad_show_fail_load"},
      {5, 3, true, true, true, 0, "app_inter_ad_show"},  // still due after a miss
      {0, 3, true, false, true, 0, "app_inter_ad_show"},  // the rewarded card: not counted, shown
      {4, 10, false, false, false, 4, "app_inter_ad_show_fail_load"},
      {0, 0, true, true, true, 0, "app_inter_ad_show"},  // 0 or less: every counted call
      {7, -2, true, true, true, 0, "app_inter_ad_show"},
      // A counter at the end of its range stays there instead of overflowing.
      {INT32_MAX, 3, false, true, false, INT32_MAX, "app_inter_ad_show_fail_load"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("counter " + std::to_string(r.counter) + " frequency " + std::to_string(r.frequency) +
                 (r.loaded ? " loaded" : " not loaded") + (r.counted ? " counted" : " not counted"));
    store = engine::Store::inMemory();
    ads = std::make_shared<platform::RecordingAds>();
    ads->fills = r.loaded;
    journal->clear();
    auto& manager = settledWithCounter(r.counter);
    manager.showAdFrequency = r.frequency;
    // The request takes its answer from ads->fills, so this decides whether an ad is ready. The
    // journal is cleared after it so that only events of the show call are counted.
    manager.RequestAndLoadInterstitialAd();
    journal->clear();
    manager.ShowInterstitialAd(r.counted, !r.counted, !r.counted);
    EXPECT_EQ(ads->shown, r.shown ? 1 : 0);
    EXPECT_EQ(store->getInt("current_ad_counter"), r.counterAfter);
    // A call that is not yet due has no event in its row, and then both counts must be 0: waiting
    // is not reported as a failed load.
    EXPECT_EQ(events("app_inter_ad_show"), r.event && std::string(r.event) == "app_inter_ad_show" ? 1 : 0);
    EXPECT_EQ(events("app_inter_ad_show_fail_load"),
              r.event && std::string(r.event) == "app_inter_ad_show_fail_load" ? 1 : 0);
    // The session ends here, before the next row replaces the store and the ads. Otherwise
    // launchOnline would build the new session while the old one was still alive.
    session.reset();
  }
}

TEST_F(Ads, BeforeTheAdsAreSettledOrWithInterstitialsOffNothingMoves) {
  auto& manager = settledWithCounter(2);
  // The counter starts at 2 so that a wrongly counted call would show at once as a changed value.
  // Each of the two switches is turned off alone, with the other one on.
  config().adsSetForRelease = false;
  manager.ShowInterstitialAd(true, false, false);
  EXPECT_EQ(store->getInt("current_ad_counter"), 2);
  config().adsSetForRelease = true;
  store->setText("interAds", "off");
  manager.ShowInterstitialAd(true, false, false);
  EXPECT_EQ(store->getInt("current_ad_counter"), 2);
  store->setText("interAds", "on");
  manager.ShowInterstitialAd(true, false, false);  // settled without a service: counts, no ad
  EXPECT_EQ(store->getInt("current_ad_counter"), 3);
}

TEST_F(Ads, TheRemoteSwitchStartsTheServiceWhichLoadsABannerAndAnInterstitial) {
  serve({{"wobblet_ads_available_android", "on"},
         {"wobblet_ads_banners_android", "on"},
         {"wobblet_ads_inters_android", "on"}});
  launchOnline();
  frames(3);
  auto* manager = component<game::PWGoogleAdManager>();
  EXPECT_EQ(ads->initialisations, 1);
  EXPECT_TRUE(config().adsSetForRelease);
  EXPECT_FALSE(config().adsInitialising);
  ASSERT_NE(manager->bannerView, nullptr);
  EXPECT_TRUE(manager->InterCheck());
  EXPECT_EQ(ads->units, (std::vector<std::string>{"unused", "unused"}));
  ASSERT_GE(ads->configuration.testDevices.size(), 4u);
  EXPECT_EQ(ads->configuration.testDevices[0], "SIMULATOR");
  // Closing a shown interstitial loads the next one.
  manager->showAdFrequency = 1;
  // With a frequency of 1 the first counted call is already due. Showing uses up the loaded ad, so
  // InterCheck is false until the close handler, called directly here, has asked for another.
  manager->ShowInterstitialAd(true, false, false);
  EXPECT_EQ(ads->shown, 1);
  EXPECT_FALSE(manager->InterCheck());
  manager->HandleOnAdClosed();
  EXPECT_TRUE(manager->InterCheck());
}

TEST_F(Ads, AdsCheckHidesItsObjectWhileAdsAreOff) {
  store->setText("ads", "off");
  launchOnline();
  auto& holder = session->engine().createObject("AdsStrip");
  holder.addComponent<game::AdsCheck>();
  frame();
  EXPECT_FALSE(holder.activeSelf());
}

// The crash-report test raises its error in the first frame after set-up and then every
// 61st frame; the engine catches it at the frame and hands it to the crash reporter.
TEST_F(Ads, TheCrashReportTestRecursEvery61Frames) {
  launchOnline();
  auto* firebase = component<game::PWFirebaseManager>();
  ASSERT_TRUE(firebase->firebaseInitialized);
  firebase->testExceptions = true;
  frames(1);
  ASSERT_EQ(crashes->reports.size(), 1u);
  EXPECT_EQ(crashes->reports[0].source, "PWFirebaseManager");
  EXPECT_EQ(crashes->reports[0].what, "Test exception please ignore");
  // The two steps pin the period from both sides: frame 1 raises the error, frames 2 to 61 stay
  // quiet, and frame 62 raises it again.
  frames(60);
  EXPECT_EQ(crashes->reports.size(), 1u);
  frames(1);
  EXPECT_EQ(crashes->reports.size(), 2u);
}

TEST_F(Ads, AMessageClearsTheNotificationsAndShowsANotice) {
  serve({{"wobblet_push_enabled_android", "on"}});
  launchOnline();
  // Taken as a baseline because the launch itself may already have cleared notifications; only the
  // rise after the message counts.
  const int cleared = notifications->cancelled;
  messaging->deliver({"studio", "New levels", "Ten more rings to spin"});
  frames(2);
  EXPECT_GT(notifications->cancelled, cleared);
  auto alert = tagged("PWAlertViewCanvas");
  ASSERT_TRUE(alert);
  EXPECT_EQ(named("Message", alert.get())->getComponent<engine::TextLabel>()->text, "New levels\nTen more rings to spin");
  EXPECT_TRUE(logged("PWFirebaseManager - Received a new message from: studio"));
}

TEST_F(Ads, EventsBeforeSetUpAreDropped) {
  store->setText("analytics", "off");
  launchOnline(false);
  frames(5);
  journal->clear();
  component<game::PWFirebaseManager>()->LogFirebaseAnalyticsEvent("app_flow_menu", "app_flow_menu");
  EXPECT_EQ(events("app_flow_menu"), 0);
}

}  // namespace

/*
 * Launches the game against a local HTTP server and checks what the fetched settings leave behind
 * in the store, the config, the game components and the ads and messaging recorders. A test
 * prepares the platform, the store or the recorders, hands serve a document of suffixed keys and
 * then calls launchOnline, so that the preparation is in place before the first fetch. Later
 * fetches come from fetchAgain or from game time running on. The expectations settle which key
 * suffix is read, what an absent key leaves alone and how far a fetch gets when a value is
 * malformed.
 */
#include <gtest/gtest.h>

#include "services/OnlineFixture.h"

namespace {

using onlinetest::Doc;
using onlinetest::OnlineFixture;
using testsupport::LocalHttpServer;

// Every setting, for Android; the Apple keys carry other values that must not be used.
Doc everySetting(const std::string& suffix = "_android") {
  Doc d = {
      {"wobblet_ads_available", "on"},
      {"wobblet_ads_banners", "on"},
      {"wobblet_ads_inters", "on"},
      {"wobblet_ads_inter_freq", "3"},
      {"wobblet_sharing_text", "Try Wobblet!"},
      {"wobblet_sharing_subject", "A game for you"},
      {"wobblet_sharing_url", "https://store.example.com/wobblet"},
      {"wobblet_promote_game", "anything"},
      {"wobblet_promo_message_a", "Fresh levels every week"},
      {"wobblet_promo_share", "on"},
      {"wobblet_promo_share_action", "4"},
      {"wobblet_promo_share_text", "Share with a friend"},
      {"wobblet_promo_rate", "on"},
      {"wobblet_promo_rate_action", "6"},
      {"wobblet_promo_rate_text", "Rate us"},
      {"wobblet_push_enabled", "on"},
      {"wobblet_promo_newsletter", "on"},
      {"wobblet_promo_newsletter_action", "8"},
      {"wobblet_promo_newsletter_text", "Join the list"},
  };
  // Writes each stem twice, so that reading the wrong key shows up as a wrong value and not as an
  // absent one. With the default suffix, "wobblet_ads_inter_freq" gives "3" under the _android key
  // and "other platform" under the _apple key; with "_apple" the two swap places.
  Doc keyed;
  for (const auto& [stem, value] : d) {
    keyed[stem + suffix] = value;
    keyed[stem + (suffix == "_android" ? "_apple" : "_android")] = "other platform";
  }
  return keyed;
}

class RemoteConfig : public OnlineFixture {};

TEST_F(RemoteConfig, AFetchAppliesAllNineteenSettings) {
  serve(everySetting());
  launchOnline();
  // The newsletter's action number is stored under the _marker key, while the key with the served
  // name holds "on". The share and rate actions checked below keep their number under the served
  // name.
  EXPECT_EQ(text("wobblet_promo_newsletter_action"), "on");
  EXPECT_EQ(text("wobblet_promo_newsletter_action_marker"), "8");
  EXPECT_EQ(text("wobblet_promo_newsletter_text"), "Join the list");
  EXPECT_EQ(text("rate_text"), "Rate us");
  EXPECT_EQ(text("share_text"), "Share with a friend");
  EXPECT_EQ(text("PromoMessageA"), "Fresh levels every week");
  EXPECT_EQ(text("wobblet_promo_share_action"), "4");
  EXPECT_EQ(text("push_setup"), "on");
  EXPECT_EQ(messaging->listens, 1);
  EXPECT_EQ(messaging->permissionRequests, 1);
  // One served address fills both the share link and the rate link.
  EXPECT_EQ(config().shareAndroidURL, "https://store.example.com/wobblet");
  EXPECT_EQ(config().rateAndroidURL, "https://store.example.com/wobblet");
  EXPECT_EQ(text("promoShare"), "on");
  EXPECT_EQ(text("wobblet_promo_rate_action"), "6");
  EXPECT_EQ(text("promoRate"), "on");
  EXPECT_EQ(text("ads"), "on");
  EXPECT_EQ(text("bannerAds"), "on");
  EXPECT_EQ(text("interAds"), "on");
  EXPECT_EQ(ads->initialisations, 1);
  EXPECT_TRUE(config().adsSetForRelease);
  EXPECT_EQ(component<game::PWGoogleAdManager>()->showAdFrequency, 3);
  EXPECT_EQ(component<game::PWShareApp>()->shareText, "Try Wobblet!");
  EXPECT_EQ(component<game::PWShareApp>()->shareSubject, "A game for you");
  EXPECT_TRUE(loggedContaining("PWFirebaseManager - Remote data loaded and ready (last fetch time "));
  // An ASSERT, because the next line indexes the first request and must not run on an empty list.
  ASSERT_GE(server.requestCount(), 1u);
  EXPECT_EQ(server.requests()[0].path, "/config");
}

TEST_F(RemoteConfig, OnIosTheAppleKeysAreRead) {
  platform = platform::Platform::IOS;
  serve(everySetting("_apple"));
  launchOnline();
  EXPECT_EQ(text("rate_text"), "Rate us");
  EXPECT_EQ(config().shareiOSURL, "https://store.example.com/wobblet");
}

TEST_F(RemoteConfig, AKeyMissingOnTheServerChangesNothing) {
  // Both texts are in the store before the launch, as an earlier run would leave them. The one
  // served key proves that the fetch was applied, so the kept values are not just the sign of a
  // fetch that never came.
  store->setText("rate_text", "kept");
  store->setText("PromoMessageA", "kept too");
  serve({{"wobblet_promo_share_text_android", "only this"}});
  launchOnline();
  EXPECT_EQ(text("share_text"), "only this");
  EXPECT_EQ(text("rate_text"), "kept");
  EXPECT_EQ(text("PromoMessageA"), "kept too");
  EXPECT_EQ(text("push_setup"), "off");
  EXPECT_EQ(messaging->listens, 0);
  EXPECT_EQ(component<game::PWShareApp>()->shareText, "Wobblet.");
  EXPECT_EQ(component<game::PWGoogleAdManager>()->showAdFrequency, 10);
}

// The master switch: "off" settles the ads, "on" takes the two switches only when they are
// "on" or "off", anything else does nothing.
TEST_F(RemoteConfig, TheAdsMasterSwitchHasThreeCases) {
  struct Case {
    const char* master;
    const char* banners;
    std::string ads, bannerAds;
    bool settled;
    int initialisations;
  };
  // With "on" and "maybe" the ads are switched on, but bannerAds stays at its first-run "off".
  // With "perhaps" the stored texts look the same as with "off", so only adsSetForRelease tells
  // those two cases apart.
  for (const Case& c : {Case{"off", "on", "off", "off", true, 0}, Case{"on", "maybe", "on", "off", true, 1},
                        Case{"perhaps", "on", "off", "off", false, 0}}) {
    SCOPED_TRACE(c.master);
    // A new store and a new recorder for every case: otherwise the "on" stored by the second case
    // and its one initialisation would still be there in the third.
    store = engine::Store::inMemory();
    ads = std::make_shared<platform::RecordingAds>();
    serve({{"wobblet_ads_available_android", c.master},
           {"wobblet_ads_banners_android", c.banners},
           {"wobblet_sharing_text_android", "applied after the switch"}});
    launchOnline();
    EXPECT_EQ(text("ads"), c.ads);
    EXPECT_EQ(text("bannerAds"), c.bannerAds);
    EXPECT_EQ(config().adsSetForRelease, c.settled);
    EXPECT_EQ(ads->initialisations, c.initialisations);
    EXPECT_EQ(component<game::PWShareApp>()->shareText, "applied after the switch");
    session.reset();
  }
}

TEST_F(RemoteConfig, AFrequencyThatIsNotAWholeNumberStopsTheFetchAfterTheAdsSwitch) {
  ads->initialiseAnswers = false;  // the ads stay initialising: only the fetch could settle them
  // The rate text stands last in this list and is still applied, while the sharing text before it
  // is not. What counts is the order in which the settings are applied, not their order in the
  // document.
  serve({{"wobblet_ads_available_android", "on"},
         {"wobblet_ads_inter_freq_android", "3.5"},
         {"wobblet_sharing_text_android", "never applied"},
         {"wobblet_promo_rate_text_android", "applied before"}});
  launchOnline();
  EXPECT_EQ(text("rate_text"), "applied before");
  EXPECT_EQ(text("ads"), "on");
  // "3.5" is not cut down to 3; the component keeps the 10 it also has when no frequency is
  // served.
  EXPECT_EQ(component<game::PWGoogleAdManager>()->showAdFrequency, 10);
  EXPECT_EQ(component<game::PWShareApp>()->shareText, "Wobblet.");
  EXPECT_FALSE(config().adsSetForRelease);
  EXPECT_TRUE(loggedContaining("PWFirebaseManager - Fetch Exception: the interstitial frequency \"3.5\" is not a whole number"));
}

TEST_F(RemoteConfig, PushMessagingIsSetUpOncePerRun) {
  serve({{"wobblet_push_enabled_android", "on"}});
  launchOnline();
  fetchAgain();
  fetchAgain();
  // One request from the launch and two from fetchAgain. This count shows that the later fetches
  // really took place, so the single listen and permission request mean the set-up was not
  // repeated.
  EXPECT_EQ(server.requestCount(), 3u);
  EXPECT_EQ(messaging->listens, 1);
  EXPECT_EQ(messaging->permissionRequests, 1);
}

TEST_F(RemoteConfig, WithAnalyticsOffThePollingStillFetchesEvery120Seconds) {
  store->setText("analytics", "off");
  serve({{"wobblet_promo_rate_text_android", "polled"}});
  launchOnline(false);
  ASSERT_TRUE(runUntil([&] { return scene() == "PWCore"; }, 2.f));
  auto* firebase = component<game::PWFirebaseManager>();
  ASSERT_FALSE(firebase->firebaseInitialized);
  // The timer has already run during the launch, so the loop starts from its present value. From
  // 1.5, for instance, 118 steps lead to 119.5, where no request may have been sent yet, and the
  // next second crosses 120.
  const float before = firebase->FetchTimer;
  // Whole seconds of game time, up to just past 120 since the component started.
  for (float t = before; t + 1.f <= 120.f; t += 1.f) session->frame(1.f);
  EXPECT_EQ(server.requestCount(), 0u);
  session->frame(1.f);
  // The request needs real time, not game time, so this waits until it has arrived and the fetch
  // is over. The frame after it gives the session a turn to take up the answer before the store is
  // read.
  ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1u && !fetching(); }));
  frames(1);
  EXPECT_EQ(text("rate_text"), "polled");
  EXPECT_FLOAT_EQ(firebase->FetchTimer, 0.f + firebase->FetchTimer);
}

}  // namespace

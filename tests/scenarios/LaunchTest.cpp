// The app from its launch: the launch scene, the boot in the menu, the first round, and the
// menu's buttons.
#include <gtest/gtest.h>

#include "state/PWConfig.h"
#include "views/PWConnectivity.h"
#include "state/PWPreferences.h"
#include "boot/PWVersion.h"
#include "feedback/PWAudioManager.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGoogleAdManager.h"
#include "services/PWGooglePlayServices.h"
#include "support/LaunchFixture.h"
#include "views/PWAlertView.h"
#include "menu/PWPlay.h"
#include "flow/PWLevelManager.h"
#include "menu/PWUIManager.h"

namespace {

using testsupport::Journal;
using testsupport::kClick;
using testsupport::kLight;

class Launch : public testsupport::LaunchFixture {
 protected:
  bool progressShown() { return bool(tagged(game::PWAlertView::kProgressTag)); }
  bool alertShown() { return bool(tagged(game::PWAlertView::kAlertTag)); }
  // Returns an empty string when no alert is up, so a test can compare the message without first
  // checking for the view.
  std::string alertMessage() {
    auto alert = tagged(game::PWAlertView::kAlertTag);
    return alert ? named("Message", alert.get())->getComponent<engine::TextLabel>()->text : "";
  }
  // Dereferences the lookup unchecked, so it may be called only while a PWConfig exists, that is,
  // after the launch.
  game::PWConfig& config() { return *component<game::PWConfig>(); }
};

}  // namespace

TEST_F(Launch, AFreshStoreGoesFromTheLaunchSceneThroughTheMenuIntoTheFirstRoundWithoutInput) {
  // The session is built here step by step so that the launch scene can be examined before the
  // test runs its first frame.
  session = std::make_unique<game::GameSession>(options());
  session->engine().log().capture = &logLines;
  ASSERT_TRUE(session->launch());
  EXPECT_EQ(scene(), "PWSplash");
  // The address is kept for the comparison after the scene changes: an object made anew would have
  // the same components but not the same place.
  auto* services = &session->servicesObject();
  EXPECT_EQ(session->engine().findAll<game::PWPreferences>().size(), 1u) << "one services object, the launch scene's";

  // The progress view is part of the condition because the menu moves on by itself; this catches
  // the moment before it does.
  ASSERT_TRUE(runUntil([&] { return scene() == "PWMenu" && progressShown(); }, 0.5f));
  EXPECT_EQ(store->getText("AppFirstOpenLoad"), "on");
  EXPECT_EQ(store->getText("initialLoad"), "complete");
  EXPECT_EQ(store->getInt("sceneNumber"), 2);
  EXPECT_EQ(component<game::PWUIManager>()->currentState, "MainMenu");

  // Waits for a component as well as the scene's name, so that the checks below find the game
  // scene's objects in place.
  ASSERT_TRUE(runUntil([&] { return scene() == "PWCore" && component<game::BitHelper>(); }, 0.5f));
  frame();
  EXPECT_EQ(store->getInt("sceneNumber"), 3);
  EXPECT_EQ(&session->servicesObject(), services);
  EXPECT_EQ(&component<game::PWConfig>()->object(), services) << "the services object survived both scene changes";
  EXPECT_EQ(session->engine().time().targetFrameRate, game::PWConfig::kTargetFrameRate);
  EXPECT_FALSE(progressShown()) << "the progress view went with the menu";
  EXPECT_TRUE(component<game::PWFirebaseManager>()->firebaseInitialized);
  EXPECT_TRUE(config().adsSetForRelease) << "a fetch without remote configuration settles the ads";
  EXPECT_TRUE(boards->signedIn);
  EXPECT_EQ(store->getText("AppFirstOpenLoad"), "on");
}

TEST_F(Launch, TheLaunchStepSwitchesEveryServiceOnAndAttachesTheLeaderboards) {
  launch();
  auto& services = session->servicesObject();
  // Covers whatever components the object has, so one added later is checked without a change
  // here.
  for (auto& c : services.components()) {
    SCOPED_TRACE(c->className());
    EXPECT_TRUE(c->enabled());
  }
  EXPECT_NE(services.getComponent<game::PWGooglePlayServices>(), nullptr);
  // An exact count: a component added to or taken from the services object needs this number
  // changed too.
  EXPECT_EQ(services.components().size(), 17u) << "the sixteen components of the launch scene and the leaderboards";
}

TEST_F(Launch, ALaterVisitToTheMenuShowsTheMenuStaysAndAsksForAnInterstitial) {
  // Both settings go into the store before the launch, so the first visit to the menu already sees
  // them. The 0 below then comes from how the menu was reached, not from ads being off.
  store->setText("ads", "on");
  store->setText("interAds", "on");
  launch();
  ASSERT_TRUE(runUntil([&] { return progressShown(); }, 0.5f));
  EXPECT_EQ(store->getInt("current_ad_counter"), 0) << "no interstitial when the menu comes from the launch";
  ASSERT_TRUE(runUntil([&] { return scene() == "PWCore" && component<game::PWGameManager>(); }, 1.f));
  frames(2);
  // The count is taken during the round and compared as a difference, so the test does not depend
  // on what the round itself has counted.
  const int counted = store->getInt("current_ad_counter");
  component<game::PWGameManager>()->GoToHome();
  ASSERT_TRUE(runUntil([&] { return scene() == "PWMenu"; }, 1.f));
  // With nothing pressed for 180 frames the menu must still be there, whereas the first visit went
  // on to the game by itself.
  frames(3 * 60);
  EXPECT_EQ(scene(), "PWMenu");
  EXPECT_FALSE(progressShown());
  EXPECT_EQ(store->getInt("sceneNumber"), 2);
  EXPECT_EQ(store->getInt("current_ad_counter"), counted + 1) << "coming back from a round counts an interstitial";
  EXPECT_GT(notifications->cancelled, 0) << "the menu clears waiting notifications";
}

TEST_F(Launch, WithEveryLevelPassedTheAutomaticPlayShowsTheAlertAndRemovesTheProgressView) {
  // One past the last level: the game stores 50 as finalLevel, so at 51 there is none left to
  // play.
  store->setInt("score", 51);
  launch();
  ASSERT_TRUE(runUntil([&] { return alertShown(); }, 1.f));
  // Runs on after the alert has appeared, so a round loaded late would still be noticed.
  frames(60);
  EXPECT_EQ(scene(), "PWMenu") << "no round is loaded";
  EXPECT_FALSE(progressShown());
  EXPECT_EQ(alertMessage(), game::PWLevelManager::kEveryLevelPassedMessage);
  named("CloseButton", tagged(game::PWAlertView::kAlertTag).get())->getComponent<engine::Button>()->press();
  // The press is followed by a frame before the alert is looked up again.
  frame();
  EXPECT_FALSE(alertShown());
}

TEST_F(Launch, InTheEditorTheOnlineServicesAndLeaderboardsAreNotSetUp) {
  platform = platform::Platform::Editor;
  // Cleared before the launch, so a true afterwards could come only from a sign-in.
  boards->signedIn = false;
  launch();
  ASSERT_TRUE(runUntil([&] { return scene() == "PWCore"; }, 1.f));
  EXPECT_FALSE(component<game::PWFirebaseManager>()->firebaseInitialized);
  EXPECT_TRUE(config().gameServicesSetForRelease);
  EXPECT_FALSE(boards->signedIn) << "no sign-in was attempted";
}

TEST_F(Launch, TheVersionLabelShowsTheGamesVersion) {
  launchAndComeBackToTheMenu();
  // Written out rather than taken from the code, so a new version number has to be entered here as
  // well.
  EXPECT_EQ(named("PWVersion")->getComponent<engine::TextLabel>()->text, "v1.0.0");
}

namespace {

// One row of the button table. journal and acts are functions so that their values are made when
// the test runs, not when the table is built: no session or PWConfig exists at that time.
struct Press {
  const char* button;
  // Takes the network away before the launch, so the whole session runs without it.
  bool offline;
  std::function<Journal()> journal;
  // Called one frame after the press, with the fixture that made it.
  std::function<void(Launch&)> acts;
};

}  // namespace

// Exposes the fixture's parts to the table's checks.
class MenuButtons : public Launch {
 public:
  // Launches, returns to the menu, presses one button and checks in two stages: the journal right
  // after the press, the effects a frame later. A failed ASSERT leaves run() only, which is enough
  // to keep a null button from being pressed.
  void run(const Press& p) {
    SCOPED_TRACE(p.button);
    if (p.offline) reachability->answer = platform::NetworkReach::NotReachable;
    launchAndComeBackToTheMenu();
    auto* object = named(p.button);
    ASSERT_NE(object, nullptr);
    auto* button = object->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // The launch and the way back to the menu write to the journal and log too; clearing them here
    // leaves only what the press causes.
    journal->clear();
    logLines.clear();
    button->press();
    // Compared before any frame runs, so each entry has to be made within the press itself, in
    // this order.
    EXPECT_EQ(*journal, p.journal());
    // Some effects need a frame: the share sheet, for one, opens only after the picture is taken.
    frame();
    p.acts(*this);
  }
  using Launch::alertMessage;
  using Launch::alertShown;
  using Launch::boards;
  using Launch::browser;
  using Launch::config;
  using Launch::logged;
  using Launch::named;
  using Launch::scene;
  using Launch::shareSheet;
  using Launch::store;
  using Launch::tagged;
};

namespace {

std::string menuEvent(const char* name) { return std::string("event ") + name; }

// Takes a pointer to a member rather than a string, because the table is built before there is a
// PWConfig to read. The address is looked up when the check runs.
std::function<void(Launch&)> opensAddress(std::string game::PWConfig::*address) {
  return [address](Launch& l) {
    // The cast holds because run() passes itself and is a member of MenuButtons; a plain Launch
    // must not be handed to these checks.
    auto& t = static_cast<MenuButtons&>(l);
    const std::string expected = t.config().*address;
    // Keeps the next check from passing on an empty setting, where an empty address opened would
    // match.
    EXPECT_NE(expected.find("example.com"), std::string::npos) << expected;
    EXPECT_EQ(t.browser->opened, std::vector<std::string>{expected});
    // Pages shown inside the app are recorded apart from addresses opened outside it; only the
    // shop uses the former.
    EXPECT_TRUE(t.browser->pages.empty());
  };
}

Press socialPress(const char* button, const char* name, std::string game::PWConfig::*address) {
  // The lambda copies the pointer, not the text, so name must outlive the table; the string
  // literals passed below do.
  return Press{button, false, [=] { return Journal{menuEvent(name), kClick, kLight}; }, opensAddress(address)};
}

// Every button of the menu: what it reports, clicks and vibrates, in order, and what it does.
std::vector<Press> menuPresses() {
  // The order within a journal differs from button to button: Share reports its event before the
  // click, Rate after it. A row pins the order as well as the entries.
  return {
      {"PWMainMenuPlay", false,
       [] {
         return Journal{kClick, kLight};
       },
       [](Launch& l) { EXPECT_EQ(static_cast<MenuButtons&>(l).scene(), "PWCore"); }},
      {"PWMainMenuLeaderboard", false,
       [] {
         return Journal{kClick, kLight, menuEvent("show_leaderboard")};
       },
       [](Launch& l) { EXPECT_EQ(static_cast<MenuButtons&>(l).boards->screensShown, 1); }},
      {"PWMainMenuShare", false,
       [] {
         return Journal{menuEvent("app_share_game"), kClick, kLight};
       },
       [](Launch& l) {
         auto& t = static_cast<MenuButtons&>(l);
         ASSERT_EQ(t.shareSheet->shares.size(), 1u) << "the sheet opens once the menu camera's picture is taken";
         const platform::Share& share = t.shareSheet->shares[0];
         // L1 is the level of a store in which nothing has been passed yet.
         EXPECT_EQ(share.text, "Wobblet. I'm on L1 " + t.config().shareAndroidURL);
         EXPECT_EQ(share.subject, "Wobblet by Pellwick Studios");
         EXPECT_EQ(share.imageName, "Image.png");
         EXPECT_FALSE(share.png.empty());
       }},
      {"PWMainMenuRate", false,
       [] {
         return Journal{kClick, kLight, menuEvent("app_rate_game")};
       },
       [](Launch& l) {
         // Builds the address check and calls it at once, so that a second check can follow in the
         // same row.
         opensAddress(&game::PWConfig::rateAndroidURL)(l);
         EXPECT_EQ(static_cast<MenuButtons&>(l).store->getText("userRated"), "yes");
       }},
      {"PWMainMenuMoreGames", false,
       [] {
         // The click and vibration come twice, once before the event and once after. The entries
         // from the event on have the same shape as the studio logo's, which opens the same
         // address.
         return Journal{kClick, kLight, menuEvent("app_more_games"), kClick, kLight};
       },
       opensAddress(&game::PWConfig::moreAppsWebURL)},
      {"PWStudioLogo", false,
       [] {
         return Journal{menuEvent("app_pw_web_site"), kClick, kLight};
       },
       opensAddress(&game::PWConfig::moreAppsWebURL)},
      {"PWMainMenuSettings", false,
       [] {
         return Journal{kClick, kLight, menuEvent("app_flow_settings")};
       },
       [](Launch& l) {
         // Only the event tells that the button worked; the checks make sure that it neither
         // leaves the menu nor opens an address.
         auto& t = static_cast<MenuButtons&>(l);
         EXPECT_EQ(t.scene(), "PWMenu");
         EXPECT_TRUE(t.browser->opened.empty());
       }},
      {"PWMainMenuEarn", false,
       [] {
         return Journal{kClick, kLight, menuEvent("show_rewarded_ad")};
       },
       [](Launch& l) { EXPECT_TRUE(static_cast<MenuButtons&>(l).tagged("PWRewardViewCanvas")); }},
      {"PWMainMenuShop", false,
       [] {
         return Journal{menuEvent("show_merch_store"), kClick, kLight};
       },
       [](Launch& l) {
         auto& t = static_cast<MenuButtons&>(l);
         ASSERT_EQ(t.browser->pages.size(), 1u);
         EXPECT_EQ(t.browser->pages[0].address, t.config().merchShopURL);
         EXPECT_EQ(t.browser->pages[0].options.title, "SHOP");
         EXPECT_EQ(t.browser->pages[0].options.barColour, "E56161");
         EXPECT_EQ(t.browser->pages[0].options.textColour, "FED715");
       }},
      {"PWMainMenuShop", true,
       [] {
         // The online journal with one more vibration at the end; the alert takes the place of the
         // shop page.
         return Journal{menuEvent("show_merch_store"), kClick, kLight, kLight};
       },
       [](Launch& l) {
         auto& t = static_cast<MenuButtons&>(l);
         EXPECT_TRUE(t.browser->pages.empty());
         EXPECT_EQ(t.alertMessage(), "no internet");
       }},
      socialPress("PWMainMenuInsta", "socials_insta", &game::PWConfig::shareInstagram),
      socialPress("PWMainMenuTwitter", "socials_twitter", &game::PWConfig::shareTwitter),
      socialPress("PWMainMenuFBIcon", "socials_facebook", &game::PWConfig::shareFacebook),
      socialPress("PWMainMenuYouTube", "socials_youtube", &game::PWConfig::shareYouTube),
      socialPress("PWMainMenuTikTok", "socials_tiktok", &game::PWConfig::shareTikTok),
      {"PWVersion", false, [] { return Journal{}; },
       [](Launch& l) {
         EXPECT_EQ(static_cast<MenuButtons&>(l).named("PWVersion")->getComponent<game::PWVersion>()->tapCount, 1);
       }},
  };
}

// Test names must be unique within a suite, and PWMainMenuShop has two rows; the suffix tells the
// offline one apart.
std::string pressName(const testing::TestParamInfo<Press>& info) {
  return std::string(info.param.button) + (info.param.offline ? "Offline" : "");
}

}  // namespace

// Each button on a launch of its own: nothing one press leaves behind reaches the next.
class EveryMenuButton : public MenuButtons, public testing::WithParamInterface<Press> {};

TEST_P(EveryMenuButton, ReportsClicksVibratesInOrderAndActs) { run(GetParam()); }

// A row added to menuPresses() becomes a test of its own with no change here.
INSTANTIATE_TEST_SUITE_P(MenuButtons, EveryMenuButton, testing::ValuesIn(menuPresses()), pressName);

TEST_F(MenuButtons, TheInstagramIconLogsTheAddressItOpens) {
  // The table has no check of the log, so this builds a row of its own. run() clears the log
  // before the press, so the line found must come from the press or the frame after it.
  run(Press{"PWMainMenuInsta", false,
            [] {
              return Journal{"event socials_insta", kClick, kLight};
            },
            [](Launch& l) {
              auto& t = static_cast<MenuButtons&>(l);
              EXPECT_TRUE(t.logged("PWSocial - OPEN: " + t.config().shareInstagram));
            }});
}

/*
 * Checks how the menu opens web pages, the store's rating page and the shop. A press reports its
 * event, then either hands an address to the fake browser or shows an alert, and the tests compare
 * the browser's lists, the journal and the log. Pages shown over the game collect in
 * browser->pages, addresses handed to the system in browser->opened. Platform, store and settings
 * are put in place before launch.
 */
#include <gtest/gtest.h>

#include "state/PWConfig.h"
#include "views/PWConnectivity.h"
#include "support/LaunchFixture.h"
#include "menu/PWAppCredits.h"
#include "menu/PWMainMenu.h"
#include "menu/PWPrivacy.h"
#include "menu/PWRateApp.h"
#include "menu/PWTerms.h"

namespace {

using testsupport::Journal;
using testsupport::kClick;
using testsupport::kLight;

class WebPages : public testsupport::LaunchFixture {
 protected:
  // One web page: its title, the event it reports, the config field with its address, and how to
  // trigger it. The address is a pointer to member, so the expected value is read from the running
  // game's config and not repeated here.
  struct Page {
    const char* title;
    const char* event;
    std::string game::PWConfig::*address;
    std::function<void(engine::SceneObject&)> press;
  };
  static std::vector<Page> pages() {
    return {{"PRIVACY", "app_privacy", &game::PWConfig::privacyURL,
             [](engine::SceneObject& o) { o.addComponent<game::PWPrivacy>().showPrivacy(); }},
            {"TERMS", "app_terms", &game::PWConfig::termsURL,
             [](engine::SceneObject& o) { o.addComponent<game::PWTerms>().showTerms(); }},
            {"CREDITS", "app_credits", &game::PWConfig::creditsURL,
             [](engine::SceneObject& o) { o.addComponent<game::PWAppCredits>().showAppCredits(); }}};
  }
  // Makes a new object on each call, so each page's component is added to an object that has no
  // other.
  engine::SceneObject& button() { return session->engine().createObject("Button"); }
  std::string alertText() {
    frame();
    // Gives an empty string when no alert is up, which is how the tests check that none appeared.
    auto alert = tagged("PWAlertViewCanvas");
    return alert ? named("Message", alert.get())->getComponent<engine::TextLabel>()->text : "";
  }
};

}  // namespace

TEST_F(WebPages, OnlineEachPageOpensOverTheGameWithItsTitle) {
  launchAndComeBackToTheMenu();
  for (const Page& p : pages()) {
    SCOPED_TRACE(p.title);
    journal->clear();
    // The list keeps growing from press to press, so it is emptied for the check on exactly one
    // page.
    browser->pages.clear();
    p.press(button());
    EXPECT_EQ(*journal, (Journal{std::string("event ") + p.event, kClick, kLight}));
    ASSERT_EQ(browser->pages.size(), 1u);
    EXPECT_EQ(browser->pages[0].address, component<game::PWConfig>()->*p.address);
    EXPECT_EQ(browser->pages[0].options.title, p.title);
    EXPECT_EQ(browser->pages[0].options.textColour, "FED715");
    EXPECT_EQ(alertText(), "");
  }
}

TEST_F(WebPages, OfflineEachPageShowsNoInternetAndIsReportedAllTheSame) {
  reachability->answer = platform::NetworkReach::NotReachable;
  launchAndComeBackToTheMenu();
  for (const Page& p : pages()) {
    SCOPED_TRACE(p.title);
    journal->clear();
    p.press(button());
    // One kLight more than online, in the case where the alert comes up. The event is reported
    // first in both cases.
    EXPECT_EQ(*journal, (Journal{std::string("event ") + p.event, kClick, kLight, kLight}));
    EXPECT_TRUE(browser->pages.empty());
    EXPECT_EQ(alertText(), "no internet");
  }
}

TEST_F(WebPages, RatingOpensThePlatformsStorePageAndRemembersIt) {
  struct Case {
    platform::Platform kind;
    std::string game::PWConfig::*address;
  };
  for (const Case& c : std::vector<Case>{{platform::Platform::Android, &game::PWConfig::rateAndroidURL},
                                         {platform::Platform::IOS, &game::PWConfig::rateiOSURL}}) {
    platform = c.kind;
    // A new store for each platform: the "yes" saved in the Android pass would otherwise satisfy
    // the check in the iOS pass even if nothing were written.
    store = engine::Store::inMemory();
    browser->opened.clear();
    launchAndComeBackToTheMenu();
    journal->clear();
    component<game::PWRateApp>()->RateApp();
    EXPECT_EQ(*journal, Journal{"event app_rate_game"}) << "no click of its own";
    EXPECT_EQ(browser->opened, std::vector<std::string>{component<game::PWConfig>()->*c.address});
    EXPECT_EQ(store->getText("userRated"), "yes");
  }
}

TEST_F(WebPages, RatingElsewhereIsRefusedWithALogLine) {
  platform = platform::Platform::Other;
  launchAndComeBackToTheMenu();
  component<game::PWRateApp>()->RateApp();
  EXPECT_TRUE(logged("PWRateApp - Cannot rate issue"));
  EXPECT_TRUE(browser->opened.empty());
  // A refused rating leaves the stored answer at "no", so the player does not count as having
  // rated.
  EXPECT_EQ(store->getText("userRated"), "no");
}

TEST_F(WebPages, AnAddressOfAnotherKindIsNeverOpened) {
  // Written before launch so that the game starts with these addresses. Both are well-formed but
  // use schemes other than the web's: file and javascript.
  resources.write(
      "Config/BuildSettings.json",
      R"json({"PWConfig": {"moreAppsWebURL": "file:///etc/passwd", "privacyURL": "javascript:alert(1)"}})json");
  launchAndComeBackToTheMenu();
  named("PWMainMenuMoreGames")->getComponent<engine::Button>()->press();
  // Entry 0 is the privacy page, the one whose address was replaced above.
  pages()[0].press(button());
  EXPECT_TRUE(browser->opened.empty());
  EXPECT_TRUE(browser->pages.empty());
  EXPECT_TRUE(logged("PWMoreApps - the browser refused the address 'file:///etc/passwd'"));
  EXPECT_TRUE(logged("PWPrivacy - the browser refused the address 'javascript:alert(1)'"));
}

TEST_F(WebPages, TheMenusShopPageNeedsTheInternet) {
  launchAndComeBackToTheMenu();
  auto* menu = component<game::PWMainMenu>();
  menu->ShowWeb("https://shop.example.com/wobblet");
  ASSERT_EQ(browser->pages.size(), 1u);
  EXPECT_EQ(browser->pages[0].options.title, "SHOP");
  reachability->answer = platform::NetworkReach::NotReachable;
  // The answer changed after launch, so the check is run again before the shop is tried a second
  // time.
  component<game::PWConnectivity>()->CheckReachability();
  menu->ShowWeb("https://shop.example.com/wobblet");
  // Still the one page from the first call: the offline call added none and raised the alert
  // instead.
  EXPECT_EQ(browser->pages.size(), 1u);
  EXPECT_EQ(alertText(), "no internet");
}

#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "views/PWConnectivity.h"
#include "views/PWWebView.h"
#include "engine/render/Renderers.h"
#include "support/TempResources.h"

namespace {

using platform::NetworkReach;

// The connectivity service on the services object of a running round.
class Connectivity : public ::testing::Test {
 protected:
  // The reachability answer must be set before this call when a test needs to start offline: the
  // first check is made by the time it returns. The warning flag is likewise set before the round
  // starts, so that this first check obeys it.
  void start(bool warn) {
    game::SessionOptions o;
    o.reachability = reachability;
    o.browser = browser;
    session = std::make_unique<game::GameSession>(o);
    connectivity = &session->servicesObject().addComponent<game::PWConnectivity>();
    connectivity->DISPLAY_USER_WARNING = warn;
    ASSERT_TRUE(session->startRound(1));
    frame();
  }
  void frame() { session->frame(kFrame); }
  // Adding a half rounds to the nearest whole frame, so a division that lands just under an
  // integer does not lose one: 19.9 s is 995 frames of 0.02 s.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) frame();
  }
  // Looks at root objects only, since the alert stands at the top of the scene, and skips those
  // already marked destroyed.
  int alerts() {
    int n = 0;
    for (auto& root : session->engine().roots())
      if (root->tag == "PWAlertViewCanvas" && !root->destroyed()) ++n;
    return n;
  }
  // Presses the alert's own button and runs a frame, so a later count sees only alerts raised
  // after this one.
  void closeAlert() {
    auto alert = session->engine().findWithTag("PWAlertViewCanvas");
    ASSERT_TRUE(alert);
    alert->getComponentInChildren<engine::Button>()->press();
    frame();
  }

  static constexpr float kFrame = 0.02f;
  // Shared with the session, so a test can change the answer or read the number of checks while
  // the session is using it.
  std::shared_ptr<platform::RecordingReachability> reachability = std::make_shared<platform::RecordingReachability>();
  std::shared_ptr<platform::RecordingBrowser> browser = std::make_shared<platform::RecordingBrowser>();
  std::unique_ptr<game::GameSession> session;
  // Owned by the session's services object, so it has to be set again whenever the session is
  // replaced.
  game::PWConnectivity* connectivity = nullptr;
};

}  // namespace

TEST_F(Connectivity, ChecksAtStartAndThenEveryTwentySecondsOfFrameTime) {
  start(false);
  EXPECT_EQ(reachability->checks, 1);
  seconds(19.9f);
  EXPECT_EQ(reachability->checks, 1);
  // The total is now a little over 20 s, which brings the second check. The next 20.1 s pass the
  // 40 s mark and bring the third.
  seconds(0.2f);
  EXPECT_EQ(reachability->checks, 2);
  seconds(20.1f);
  EXPECT_EQ(reachability->checks, 3);
}

TEST_F(Connectivity, TellsTheWayTheInternetIsReachedAndKeepsItWhileOffline) {
  struct Case {
    NetworkReach reach;
    bool connected;
    int type;
  };
  start(false);
  // The order of the rows matters: an offline row expects the type left by the row before it,
  // first 1 from the carrier and then 2 from the local network.
  for (const Case& c : std::vector<Case>{{NetworkReach::ViaCarrier, true, 1},
                                         {NetworkReach::NotReachable, false, 1},
                                         {NetworkReach::ViaLocalNetwork, true, 2},
                                         {NetworkReach::NotReachable, false, 2}}) {
    reachability->answer = c.reach;
    connectivity->CheckReachability();
    EXPECT_EQ(connectivity->IsConnected(), c.connected);
    EXPECT_EQ(connectivity->INTERNET_CONNECTION_TYPE, c.type);
  }
}

TEST_F(Connectivity, AConnectionLostAfterACheckCountsUntilTheNextCheck) {
  start(false);
  ASSERT_TRUE(connectivity->IsConnected());
  reachability->answer = NetworkReach::NotReachable;
  seconds(10.f);
  EXPECT_TRUE(connectivity->IsConnected());
  // Brings the total to about 20.2 s, past the next check, which is the first to see the lost
  // connection.
  seconds(10.2f);
  EXPECT_FALSE(connectivity->IsConnected());
}

TEST_F(Connectivity, WarnsOnceARunWhenTheSceneAsksForIt) {
  reachability->answer = NetworkReach::NotReachable;
  start(true);
  EXPECT_EQ(alerts(), 1);
  closeAlert();
  reachability->answer = NetworkReach::ViaLocalNetwork;
  // Long enough for a check that finds the network again; the next stretch covers another check
  // that finds it gone. The service has then really gone offline twice with the warning switched
  // on.
  seconds(20.1f);
  reachability->answer = NetworkReach::NotReachable;
  seconds(20.1f);
  EXPECT_FALSE(connectivity->IsConnected());
  EXPECT_EQ(alerts(), 0) << "going offline again later shows no second warning";
}

TEST_F(Connectivity, WithoutTheWarningOfflineShowsNothing) {
  reachability->answer = NetworkReach::NotReachable;
  start(false);
  EXPECT_EQ(alerts(), 0);
}

TEST_F(Connectivity, TheShopPageOpensOverTheGameOnlyWhenOnline) {
  start(false);
  connectivity->ShowWeb("https://shop.example.com/wobblet");
  ASSERT_EQ(browser->pages.size(), 1u);
  const auto& page = browser->pages[0];
  EXPECT_EQ(page.address, "https://shop.example.com/wobblet");
  EXPECT_EQ(page.options.title, "SHOP");
  EXPECT_EQ(page.options.closeText, "CLOSE");
  EXPECT_EQ(page.options.backgroundColour, "E56161");
  EXPECT_TRUE(page.options.hideSpinner);
  EXPECT_TRUE(page.options.hideHistoryButtons);
  EXPECT_TRUE(page.options.loadingColour.empty());

  reachability->answer = NetworkReach::NotReachable;
  // ShowWeb goes by the last check, so without this call the service would still count as online
  // and open a second page.
  connectivity->CheckReachability();
  connectivity->ShowWeb("https://shop.example.com/wobblet");
  frame();
  EXPECT_EQ(browser->pages.size(), 1u);
  // The round was started with the warning off, so this alert comes from the refused page and not
  // from the connection warning.
  EXPECT_EQ(alerts(), 1);
}

// A machine with no browser to start: every address fails to open.
class NoBrowserAtAll : public platform::Browser {
 public:
  bool open(const std::string&) override { return false; }
};

TEST_F(Connectivity, AnAddressThatDoesNotOpenTellsThePlayerSo) {
  struct Case {
    const char* name;
    std::shared_ptr<platform::Browser> browser;
    const char* address;
    const char* alert;  // null when the address opens and nothing is said
  };
  // The rows tell the outcomes apart: the same recording browser opens the https address but
  // refuses the file one, and a failed mailto address gets its own wording.
  for (const Case& c : std::vector<Case>{
           {"an address that opens", std::make_shared<platform::RecordingBrowser>(), "https://shop.example.com/", nullptr},
           {"an address the browser refuses", std::make_shared<platform::RecordingBrowser>(), "file:///etc/passwd",
            "the page could not be opened"},
           {"no browser on the machine", std::make_shared<NoBrowserAtAll>(), "https://shop.example.com/",
            "the page could not be opened"},
           {"no mail app on the machine", std::make_shared<NoBrowserAtAll>(), "mailto:help@example.com",
            "no mail app could be opened"}}) {
    SCOPED_TRACE(c.name);
    browser.reset();
    game::SessionOptions o;
    o.reachability = reachability;
    o.browser = c.browser;
    // The browser is passed in when a session is made, so every row builds a new one, which also
    // starts it without the alert of the row before.
    session = std::make_unique<game::GameSession>(o);
    connectivity = &session->servicesObject().addComponent<game::PWConnectivity>();
    ASSERT_TRUE(session->startRound(1));
    frame();
    const bool opened = game::PWWebView::OpenAddress(*connectivity, c.address);
    frame();
    EXPECT_EQ(opened, c.alert == nullptr);
    // Has to hold before the alert is looked up and dereferenced below, hence an ASSERT.
    ASSERT_EQ(alerts(), c.alert ? 1 : 0);
    if (!c.alert) continue;
    auto alert = session->engine().findWithTag("PWAlertViewCanvas");
    bool said = false;
    // Searches every label under the alert, so the check does not depend on where the template
    // keeps its message.
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& obj) {
      if (auto* label = obj.getComponent<engine::TextLabel>(); label && label->text == c.alert) said = true;
      for (auto& child : obj.children()) walk(*child);
    };
    walk(*alert);
    EXPECT_TRUE(said) << "the alert says: " << c.alert;
  }
}

TEST(InterfaceReachability, AnswersFromTheMachinesInterfaces) {
  platform::InterfaceReachability reachability;
  const auto answer = reachability.reachability();
  // The real answer depends on the machine running the test, so both being online and being
  // offline pass, and only the carrier answer fails.
  EXPECT_TRUE(answer == NetworkReach::ViaLocalNetwork || answer == NetworkReach::NotReachable)
      << "a desktop has no carrier network";
}

/*
 * Checks how touches turn into sent bits, and which ads and promotions the start of a game opens.
 * TouchBand presses, moves and lifts one finger, runs a frame after each so that the input is
 * read, and looks at the number of bits sent. The FlowFixture tests first fill the store with
 * switches and counters, then start the game with its services and read back counters, events and
 * panels. That order matters, because the promotions are decided during the start itself.
 */
#include "flow/FlowFixture.h"
#include "state/PWPreferences.h"
#include "engine/render/Renderers.h"
#include "flow/PWGameManager.h"

namespace {

// Five bits, so the one or two taps of a test leave the round open.
TestLevel openRound() {
  TestLevel level;
  level.bits = 5;
  return level;
}

}  // namespace

// Touches in pixels from the bottom of a 1920-pixel-high screen.
class TouchBand : public FlowFixture {
 protected:
  void SetUp() override { startWithServices(openRound()); }
  void press(float y) {
    session->engine().input().pressTouch(0, {540.f, y});
    frame();
  }
  void move(float y) {
    session->engine().input().moveTouch(0, {540.f, y});
    frame();
  }
  void release() {
    session->engine().input().releaseTouch(0);
    frame();
  }
  float sent() { return round()->CircC; }
  game::PWTouchManager& touch() { return *session->engine().find<game::PWTouchManager>(); }
};

TEST_F(TouchBand, OnlyTouchesThatStartInsideTheBandSendABit) {
  struct Case {
    float y;
    float bits;
  };
  // The band: not above 85 % of 1920 (1632), not below 1 % (19.2).
  for (const Case& c : std::vector<Case>{{1700.f, 0}, {1633.f, 0}, {1632.f, 1}, {960.f, 1}, {19.2f, 1}, {10.f, 0}}) {
    SCOPED_TRACE(c.y);
    // Starts a new round for each height, so the count of sent bits begins at 0 again.
    SetUp();
    press(c.y);
    frames(10);  // held for many frames: still one bit
    release();
    EXPECT_FLOAT_EQ(sent(), c.bits);
    EXPECT_FALSE(touch().Touched);
  }
}

TEST_F(TouchBand, AFirstTapSwitchesThePanels) {
  auto* ui = session->engine().findWithTag("UIManager")->getComponent<game::UIManager>();
  EXPECT_TRUE(ui->PreGame->activeSelf());
  EXPECT_FALSE(ui->InGame->activeSelf());
  press(900.f);
  EXPECT_FALSE(ui->PreGame->activeSelf());
  EXPECT_TRUE(ui->InGame->activeSelf());
}

TEST_F(TouchBand, AFingerReleasedAboveTheBandKeepsTheTapOpenUntilTheNextRelease) {
  press(900.f);
  // 1800 is above the band's top of 1632, so the release that follows does not close the tap and
  // Touched stays true.
  move(1800.f);
  release();
  EXPECT_FLOAT_EQ(sent(), 1.f);
  EXPECT_TRUE(touch().Touched);
  frames(20);
  press(900.f);  // not a tap: the last one is still open
  EXPECT_FLOAT_EQ(sent(), 1.f);
  // This release is inside the band and closes the tap left open earlier. Only then can the next
  // press send the second bit.
  release();
  EXPECT_FALSE(touch().Touched);
  frames(20);
  press(900.f);
  EXPECT_FLOAT_EQ(sent(), 2.f);
}

TEST_F(TouchBand, NoInputIsReadWhilePausedOrWhileTheTutorialIsShown) {
  gm()->PauseGame();
  press(900.f);
  release();
  EXPECT_FLOAT_EQ(sent(), 0.f);
  // The press made during the pause must not be caught up on afterwards; the count is still 0
  // after the tutorial check below.
  gm()->ResumeGame();
  auto& tutorial = session->engine().createObject("Tutorial");
  tutorial.tag = "TutView";
  // Set by hand, since the object is created after the round has started. Being active is what
  // blocks the input: once it is deactivated below, the next press sends a bit.
  touch().TutView = tutorial.ref();
  press(900.f);
  release();
  EXPECT_FLOAT_EQ(sent(), 0.f);
  tutorial.setActive(false);
  press(900.f);
  EXPECT_FLOAT_EQ(sent(), 1.f);
}

TEST_F(FlowFixture, EveryPlainGameStartAsksForAnInterstitialAndCountsTheStart) {
  store->setText("ads", "on");
  store->setText("interAds", "on");
  // The store is kept from one start to the next, so the counters build up. promoGame runs one
  // ahead of the number of starts: it is 2 after the first and 4 after the third.
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(start);
    startWithServices(openRound());
    EXPECT_EQ(store->getInt("promoGame"), start + 1);
    EXPECT_EQ(store->getInt("current_ad_counter"), start);
    EXPECT_FALSE(session->engine().find<game::PWTouchManager>()->ShowPromo);
  }
}

TEST_F(FlowFixture, TheInterstitialShowsOnceEnoughRequestsHaveBeenCountedAndOneIsLoaded) {
  store->setText("ads", "on");
  store->setText("interAds", "on");
  // The start itself raises this to 9, so the next request is the tenth.
  store->setInt("current_ad_counter", 8);
  startWithServices(openRound());
  EXPECT_EQ(store->getInt("current_ad_counter"), 9) << "counted, though no ad was asked for yet";
  EXPECT_FALSE(has("app_inter_ad_show_fail_load"));
  // The ad service now has nothing to deliver. The tenth request is still counted, but it ends in
  // the failure event, and the counter stays at 10 instead of returning to 0.
  ads->fills = false;
  adManager->RequestAndLoadInterstitialAd();
  adManager->ShowInterstitialAd(true, false, false);
  EXPECT_EQ(store->getInt("current_ad_counter"), 10);
  EXPECT_TRUE(has("app_inter_ad_show_fail_load"));
  ads->fills = true;
  adManager->RequestAndLoadInterstitialAd();
  // Enough requests and a loaded ad: it is shown, and the counter goes back to 0.
  adManager->ShowInterstitialAd(true, false, false);
  EXPECT_EQ(ads->shown, 1);
  EXPECT_EQ(store->getInt("current_ad_counter"), 0);
  EXPECT_TRUE(has("app_inter_ad_show"));
}

TEST_F(FlowFixture, PromotionsOpenAtTheirThresholdsOneAtATime) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> texts;
    std::vector<std::pair<const char*, int>> ints;
    const char* event;        // nullptr: no promotion
    const char* panel;        // the panel shown, or nullptr
    const char* resetCounter; // the counter set back to 0
  };
  // A counter that reaches its threshold opens the promotion and returns to 0: 4 against 4 for
  // sharing, 3 against 3 for rating, while 2 against 3 opens nothing. When sharing and rating are
  // both due, sharing wins. A subscribed player gets no newsletter promotion, yet its counter is
  // still reset.
  const std::vector<Case> cases = {
      {"share at the tenth game start", {{"promoShare", "on"}}, {{"promoGame", 10}}, "app_show_share_promo", "PromoShare",
       "wobblet_promo_share_action_counter"},
      {"share milestone switched off", {{"promoShare", "off"}}, {{"promoGame", 10}}, nullptr, nullptr, nullptr},
      {"share every 4th start", {{"promoShare", "on"}, {"wobblet_promo_share_action", "4"}},
       {{"wobblet_promo_share_action_counter", 4}}, "app_show_share_promo", "PromoShare", "wobblet_promo_share_action_counter"},
      {"rate at 3", {{"promoRate", "on"}, {"wobblet_promo_rate_action", "3"}}, {{"wobblet_promo_rate_action_counter", 3}},
       "app_show_rate_promo", "PromoRate", "wobblet_promo_rate_action_counter"},
      {"rate not yet at 2", {{"promoRate", "on"}, {"wobblet_promo_rate_action", "3"}}, {{"wobblet_promo_rate_action_counter", 2}},
       nullptr, nullptr, nullptr},
      {"rated already", {{"promoRate", "on"}, {"wobblet_promo_rate_action", "3"}, {"userRated", "yes"}},
       {{"wobblet_promo_rate_action_counter", 3}}, nullptr, nullptr, nullptr},
      {"share before rate", {{"promoShare", "on"}, {"promoRate", "on"}, {"wobblet_promo_rate_action", "1"}},
       {{"promoGame", 500}, {"wobblet_promo_rate_action_counter", 5}}, "app_show_share_promo", "PromoShare",
       "wobblet_promo_share_action_counter"},
      {"newsletter", {{"wobblet_promo_newsletter_action", "on"}, {"wobblet_promo_newsletter_action_marker", "2"}},
       {{"wobblet_promo_newsletter_action_counter", 2}}, "app_show_newsletter_promo", nullptr,
       "wobblet_promo_newsletter_action_counter"},
      {"subscribed players see no newsletter",
       {{"wobblet_promo_newsletter_action", "on"}, {"wobblet_promo_newsletter_action_marker", "2"}, {"email", "on"}},
       {{"wobblet_promo_newsletter_action_counter", 2}}, nullptr, nullptr, "wobblet_promo_newsletter_action_counter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = engine::Store::inMemory();
    // Comes before the case's own values, so that those have the last word over anything the
    // launch rules set.
    game::applyLaunchRules(*store);
    store->setText("ads", "on");
    store->setText("interAds", "on");
    for (auto& [k, v] : c.texts) store->setText(k, v);
    for (auto& [k, v] : c.ints) store->setInt(k, v);
    analytics->events.clear();
    startWithServices(openRound());
    auto& touch = *session->engine().find<game::PWTouchManager>();
    EXPECT_EQ(touch.ShowPromo, c.event != nullptr);
    if (c.event) {
      EXPECT_TRUE(has(c.event));
    }
    for (const char* panel : {"PromoShare", "PromoRate"}) {
      auto& p = panel == std::string("PromoShare") ? touch.PromoGame : touch.PromoRateGame;
      // The newsletter has an event but no panel in this table, so in that case both panels
      // checked here must stay closed.
      EXPECT_EQ(p->activeSelf(), c.panel && panel == std::string(c.panel)) << panel;
    }
    if (c.resetCounter) {
      EXPECT_EQ(store->getInt(c.resetCounter), 0);
    }
    // A promotion takes the place of the interstitial: with one open the ad request is not
    // counted, and without one it is counted once.
    EXPECT_EQ(store->getInt("current_ad_counter"), c.event ? 0 : 1) << "an interstitial only without a promotion";
  }
}

TEST_F(FlowFixture, AThresholdThatIsNotANumberEndsTheGameStartsPromotions) {
  game::applyLaunchRules(*store);
  store->setText("ads", "on");
  store->setText("interAds", "on");
  store->setText("promoRate", "on");
  // Not a number, so reading the threshold fails after the rating counter has gone up. The
  // counters below show the order: sharing, then rating, then the newsletter, which is never
  // reached.
  store->setText("wobblet_promo_rate_action", "three");
  startWithServices(openRound());
  EXPECT_EQ(store->getInt("wobblet_promo_share_action_counter"), 1) << "counted before the bad threshold";
  EXPECT_EQ(store->getInt("wobblet_promo_rate_action_counter"), 1);
  EXPECT_EQ(store->getInt("wobblet_promo_newsletter_action_counter"), 0) << "not reached";
  EXPECT_EQ(store->getInt("current_ad_counter"), 0) << "no interstitial either";
  EXPECT_FALSE(session->engine().find<game::PWTouchManager>()->ShowPromo);
  ASSERT_EQ(crashReports.size(), 1u) << "the bad threshold is reported";
  EXPECT_EQ(crashReports[0].first, "PWTouchManager");
  EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                          [](const std::string& l) { return l.rfind("PWTouchManager - Exception: ", 0) == 0; }),
            0)
      << "the log line is for debug mode";
}

TEST_F(FlowFixture, WhileAPromotionIsOpenTapsSwitchThePanelsButSendNoBits) {
  game::applyLaunchRules(*store);
  store->setText("promoShare", "on");
  // The tenth start, which opens the share promotion when sharing is switched on.
  store->setInt("promoGame", 10);
  startWithServices(openRound());
  tap();
  // The tap is held back from the queue only. The panels still change, so InGame is active
  // although no bit was sent.
  EXPECT_FLOAT_EQ(round()->CircC, 0.f);
  auto* ui = session->engine().findWithTag("UIManager")->getComponent<game::UIManager>();
  EXPECT_TRUE(ui->InGame->activeSelf());
}

TEST_F(FlowFixture, ClosingThePromotionLetsTheTapsSendBitsAgain) {
  game::applyLaunchRules(*store);
  store->setText("promoShare", "on");
  store->setInt("promoGame", 10);
  startWithServices(openRound());
  auto& touch = *session->engine().find<game::PWTouchManager>();
  ASSERT_TRUE(touch.ShowPromo);
  engine::Button* close = nullptr;
  // Looks by name among the panel's direct children. A button nested deeper or renamed leaves the
  // pointer null, and the assertion below stops the test before it is used.
  for (auto& child : touch.PromoGame->children())
    if (child->name == "CloseButton") close = child->getComponent<engine::Button>();
  ASSERT_NE(close, nullptr);
  close->press();
  EXPECT_FALSE(touch.ShowPromo);
  EXPECT_FALSE(touch.PromoGame->activeSelf());
  // The same kind of tap that sends nothing while the promotion is open now sends one bit, so
  // closing the panel must also clear ShowPromo.
  tap();
  EXPECT_FLOAT_EQ(round()->CircC, 1.f);
}

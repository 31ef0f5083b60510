/*
 * Opens the game's dialogs over a running menu and checks that they are modal, that opening one
 * twice leaves a single copy, and that the alert can still be closed by touch. Taps go through the
 * touch input at screen positions, so whatever lies on top receives them, and a counter added to
 * the menu's own buttons shows whether one got through. Tests that count presses launch first,
 * then attach the counters, then open a dialog. A dialog is recognised by the tag of its root
 * object and destroyed before the next one opens.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Layout.h"
#include "menu/PWRewardedAd.h"
#include "support/LaunchFixture.h"
#include "views/PWAlertView.h"

namespace {

// The menu of a later visit with a counter on every one of its buttons, and each of the game's
// dialogs opened over it as the game opens them.
class MenuDialogs : public testsupport::LaunchFixture {
 protected:
  struct Dialog {
    const char* name;
    const char* tag;
    std::function<void(MenuDialogs&)> open;
  };
  static std::vector<Dialog> dialogs() {
    return {{"alert", game::PWAlertView::kAlertTag,
             [](MenuDialogs& f) { game::PWAlertView::Show(*f.named("PWMenuLogic"), "no internet"); }},
            {"progress view", game::PWAlertView::kProgressTag,
             [](MenuDialogs& f) { f.named("PWMenuLogic")->addComponent<game::PWAlertView>().CreateProgressView(""); }},
            {"earn card", "PWRewardViewCanvas",
             [](MenuDialogs& f) { f.named("PWMainMenuEarn")->getComponent<game::PWRewardedAd>()->RewardedAdPressed(); }}};
  }
  // Call this before a dialog opens: it takes the buttons that exist at that moment, and a later
  // call would count the dialog's own buttons too.
  void countMenuPresses() {
    for (engine::Button* b : session->engine().findAll<engine::Button>()) {
      menuButtons.push_back(b);
      b->addAction([this] { ++menuPresses; });
    }
  }
  // Press and release get a frame each, so the engine sees the finger down before it sees it
  // lifted.
  void tap(glm::vec2 at) {
    auto& input = session->engine().input();
    input.pressTouch(0, at);
    frame();
    input.releaseTouch(0);
    frame();
  }
  int live(const char* tag) {
    int n = 0;
    for (auto& root : session->engine().roots())
      if (root->tag == tag && !root->destroyed()) ++n;
    return n;
  }
  std::vector<engine::Button*> menuButtons;
  int menuPresses = 0;
};

}  // namespace

TEST_F(MenuDialogs, ATapOnADialogsBackdropOrCardReachesNoMenuButtonBehindIt) {
  launchAndComeBackToTheMenu();
  countMenuPresses();
  // With no buttons collected, the check for zero presses below would pass without testing
  // anything.
  ASSERT_GT(menuButtons.size(), 5u);
  for (const Dialog& d : dialogs()) {
    SCOPED_TRACE(d.name);
    d.open(*this);
    frame();
    ASSERT_EQ(live(d.tag), 1);
    // Every menu button's middle lies under the backdrop or the card.
    for (engine::Button* b : menuButtons) tap(engine::screenRectOf(b->object()).centre());
    EXPECT_EQ(menuPresses, 0);
    EXPECT_EQ(scene(), "PWMenu") << "no round started behind the dialog";
    EXPECT_EQ(live(d.tag), 1) << "a tap on the backdrop leaves the dialog up";
    // The presses are not reset between dialogs, so a tap that leaks through one dialog also fails
    // the checks for those after it.
    session->engine().destroy(*tagged(d.tag));
    frames(2);
  }
}

TEST_F(MenuDialogs, OpeningADialogThatIsUpMakesNoSecondOne) {
  launchAndComeBackToTheMenu();
  for (const Dialog& d : dialogs()) {
    SCOPED_TRACE(d.name);
    d.open(*this);
    frame();
    d.open(*this);
    frames(2);
    EXPECT_EQ(live(d.tag), 1);
    session->engine().destroy(*tagged(d.tag));
    frames(2);
  }
}

TEST_F(MenuDialogs, TheAlertsCloseButtonStillClosesIt) {
  launchAndComeBackToTheMenu();
  countMenuPresses();
  dialogs()[0].open(*this);
  frame();
  auto* close = named("CloseButton", tagged(game::PWAlertView::kAlertTag).get());
  ASSERT_NE(close, nullptr);
  tap(engine::screenRectOf(*close).centre());
  frame();
  EXPECT_EQ(live(game::PWAlertView::kAlertTag), 0);
  EXPECT_EQ(menuPresses, 0);
}

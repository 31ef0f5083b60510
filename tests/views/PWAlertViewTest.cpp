/*
 * Checks the alert and progress views that callers put over the game: which views exist after each
 * call, what their labels say, and which haptic or log entries result. Most tests run in a
 * launched app that has reached its game scene, find the views by tag, and press the real close
 * button. The journal and log are emptied once the launch has settled, so their contents come from
 * the test alone. A second fixture stays in the launch scene, where neither view may appear.
 */
#include <gtest/gtest.h>

#include "state/PWPreferences.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "support/LaunchFixture.h"
#include "views/PWAlertView.h"

namespace {

using testsupport::Journal;
using testsupport::kClick;
using testsupport::kLight;

// Views shown from the game scene of a launched app, as the game's own callers do.
class AlertView : public testsupport::LaunchFixture {
 protected:
  void SetUp() override {
    launch();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on in the wrong
    // scene.
    ASSERT_TRUE(runUntil([&] { return scene() == "PWCore"; }, 1.f));
    frames(2);
    journal->clear();
    logLines.clear();
  }
  // Makes a new object on every call, so a test that needs the same caller twice has to keep the
  // reference.
  engine::SceneObject& host() { return session->engine().createObject("Caller"); }
  // Counts tagged objects at any depth under every root. Objects already marked destroyed are left
  // out, and inactive ones are counted. The walk is a std::function because the lambda has to call
  // itself.
  int count(const char* tag) {
    int n = 0;
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
      if (o.tag == tag && !o.destroyed()) ++n;
      for (auto& c : o.children()) walk(*c);
    };
    for (auto& r : session->engine().roots()) walk(*r);
    return n;
  }
  // Dereferences the lookup without a check, so this and the three helpers below may only be used
  // while an alert is up.
  engine::SceneObject& alert() { return *tagged(game::PWAlertView::kAlertTag); }
  std::string message() { return named("Message", &alert())->getComponent<engine::TextLabel>()->text; }
  std::string caption() { return named("Caption", &alert())->getComponent<engine::TextLabel>()->text; }
  void pressClose() { named("CloseButton", &alert())->getComponent<engine::Button>()->press(); }
};

}  // namespace

TEST_F(AlertView, ASecondAlertReplacesTheFirstAndItsButtonClosesIt) {
  game::PWAlertView::Show(host(), "first");
  frame();
  game::PWAlertView::Show(host(), "second");
  frame();
  EXPECT_EQ(count(game::PWAlertView::kAlertTag), 1);
  EXPECT_EQ(message(), "second");
  // Show was given only a message, so this caption is the one it supplies itself.
  EXPECT_EQ(caption(), "close");
  pressClose();
  frame();
  EXPECT_EQ(count(game::PWAlertView::kAlertTag), 0);
}

TEST_F(AlertView, TheButtonClearsAProgressViewTooAndClicksWithoutVibrating) {
  auto& caller = host();
  auto& progress = caller.addComponent<game::PWAlertView>();
  progress.CreateProgressView("subscribing");
  // No frame runs between the two calls, so the progress view is cleared even when it was made in
  // the same frame.
  game::PWAlertView::Show(caller, "invalid email");
  frame();
  ASSERT_EQ(count(game::PWAlertView::kProgressTag), 0) << "showing an alert clears the views before it";
  // The other way round nothing is cleared: a progress view made after the alert stands beside it,
  // and both counts are 1 until the button is pressed.
  progress.CreateProgressView("subscribing");
  frame();
  EXPECT_EQ(count(game::PWAlertView::kProgressTag), 1);
  EXPECT_EQ(count(game::PWAlertView::kAlertTag), 1);
  // Drops the entries made by creating the views, so that what is compared below comes from the
  // press.
  journal->clear();
  pressClose();
  frame();
  EXPECT_EQ(count(game::PWAlertView::kProgressTag), 0);
  EXPECT_EQ(count(game::PWAlertView::kAlertTag), 0);
  EXPECT_EQ(*journal, Journal{kClick});
}

TEST_F(AlertView, EachViewVibratesOnceAndOneProgressViewAtATime) {
  auto& view = host().addComponent<game::PWAlertView>();
  view.CreateProgressView("first");
  frame();
  // An empty text still replaces the first view and gives a view with an empty label, rather than
  // no view.
  view.CreateProgressView("");
  frame();
  EXPECT_EQ(count(game::PWAlertView::kProgressTag), 1);
  EXPECT_EQ(tagged(game::PWAlertView::kProgressLabelTag)->getComponent<engine::TextLabel>()->text, "");
  EXPECT_EQ(tagged(game::PWAlertView::kProgressTag)->name, game::PWAlertView::kProgressTag);
  view.CreateAlertView("a", "close");
  // One entry for each of the two progress views and one for the alert. The extra parentheses are
  // needed because the preprocessor would split the macro's arguments at the commas inside the
  // braces.
  EXPECT_EQ(*journal, (Journal{kLight, kLight, kLight}));
}

TEST_F(AlertView, LineBreaksStayInTheMessageAndAnEmptyCaptionIsShownEmpty) {
  auto& view = host().addComponent<game::PWAlertView>();
  view.CreateAlertView("line one\n\nline three", "");
  frame();
  EXPECT_EQ(message(), "line one\n\nline three");
  EXPECT_EQ(caption(), "");
  auto* rect = alert().getComponent<engine::LayoutRect>();
  // Anchors at 0 and 1 on both axes stretch the alert over its whole parent.
  EXPECT_EQ(rect->anchorMin, glm::vec2(0.f, 0.f));
  EXPECT_EQ(rect->anchorMax, glm::vec2(1.f, 1.f));
  EXPECT_NE(alert().getComponent<engine::Canvas>(), nullptr) << "drawn as an overlay";
}

TEST_F(AlertView, ClearingWithNoViewsDoesNothingAndLogsNothing) {
  // Taken before host() adds its object, which is the one extra root expected below.
  const size_t roots = session->engine().roots().size();
  host().addComponent<game::PWAlertView>().ClearAlerts();
  frame();
  EXPECT_EQ(session->engine().roots().size(), roots + 1) << "only the caller's object was added";
  EXPECT_TRUE(logLines.empty());
  EXPECT_TRUE(journal->empty());
}

TEST_F(AlertView, AMissingTemplateShowsNothingLogsInDebugAndStillVibrates) {
  // Removed after the launch and before the view is made, so it is the loading for this view that
  // fails. The log line is expected with DEBUG_MODE on, and the vibration comes whether or not the
  // template loads.
  std::filesystem::remove(resources.root() / "PW/PWPrefabs/PWAlertViewCanvas.json");
  session->servicesObject().getComponent<game::PWPreferences>()->DEBUG_MODE = true;
  host().addComponent<game::PWAlertView>().CreateAlertView("lost", "close");
  frame();
  EXPECT_EQ(count(game::PWAlertView::kAlertTag), 0);
  EXPECT_TRUE(logged("PWAlertView - Null prefab resource"));
  EXPECT_EQ(*journal, Journal{kLight});
}

// The launch scene is where the app starts: nothing may cover it.
class AlertViewInTheLaunchScene : public testsupport::LaunchFixture {};

TEST_F(AlertViewInTheLaunchScene, NeitherViewIsShownAndNothingVibrates) {
  // Launched by hand and given no frames, so the scene is still the first one when the views are
  // asked for.
  session = std::make_unique<game::GameSession>(options());
  ASSERT_TRUE(session->launch());
  ASSERT_EQ(scene(), "PWSplash");
  auto& view = session->engine().createObject("Caller").addComponent<game::PWAlertView>();
  view.CreateAlertView("hello", "close");
  view.CreateProgressView("wait");
  EXPECT_FALSE(tagged(game::PWAlertView::kAlertTag));
  EXPECT_FALSE(tagged(game::PWAlertView::kProgressTag));
  EXPECT_TRUE(journal->empty());
}

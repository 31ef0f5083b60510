/*
 * Checks which buttons receive taps while modal dialogs are open, using a real game session
 * stepped frame by frame. The fixture builds a menu button that fills its canvas, and tests open
 * dialogs over it, tap at fixed points and compare press counters. Opening a dialog or tapping
 * runs the frames it needs, while destroying a dialog or adding further canvases needs a frame()
 * from the test before the next tap.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Modal.h"
#include "engine/UiBuilder.h"
#include "session/GameSession.h"

namespace {

// A menu button behind a dialog canvas: a full-screen backdrop and one small button of its own.
class ModalDialog : public ::testing::Test {
 protected:
  ModalDialog() : session(game::SessionOptions{}) {
    auto& menu = canvas(0, "Menu");
    // Anchors from 0 to 1 with zero extra size stretch the button over the whole canvas, so any
    // tap not held back by a dialog would reach it.
    behind = &button(menu, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, behindPresses);
    frame();
  }
  engine::SceneObject& canvas(int order, const char* name) { return uibuild::addCanvas(session.engine(), order, name); }
  engine::Button& button(engine::SceneObject& parent, glm::vec2 lo, glm::vec2 hi, glm::vec2 size, int& count) {
    return uibuild::addButton(session.engine(), parent, lo, hi, size, count);
  }
  // The dialog on a canvas at this order: its backdrop and its own button in the middle.
  engine::SceneObject& openDialog(int order) {
    auto& d = canvas(order, "Dialog");
    d.addComponent<engine::Modal>();
    auto& backdrop = session.engine().createObject("Backdrop", &d);
    auto& rect = backdrop.addComponent<engine::LayoutRect>();
    rect.anchorMin = {0.f, 0.f};
    rect.anchorMax = {1.f, 1.f};
    backdrop.addComponent<engine::Image>();
    // Each call overwrites own and adds to the same ownPresses, so the counter covers whichever
    // dialog was opened.
    own = &button(d, {0.5f, 0.5f}, {0.5f, 0.5f}, {200.f, 200.f}, ownPresses);
    frame();
    return d;
  }
  // Press and release go into separate frames, so the interface sees the finger down before it
  // sees it lift.
  void tap(glm::vec2 at) {
    auto& input = session.engine().input();
    input.pressTouch(0, at);
    frame();
    input.releaseTouch(0);
    frame();
  }
  void frame() { session.frame(1.f / 60.f); }

  game::GameSession session;
  engine::Button* behind = nullptr;
  engine::Button* own = nullptr;
  int behindPresses = 0, ownPresses = 0;
};

}  // namespace

TEST_F(ModalDialog, ABackdropTapReachesNothingBehindItWhateverTheOrder) {
  // A dialog holds the input even on a canvas of the menu's own order.
  for (int order : {100, 0}) {
    SCOPED_TRACE(order);
    // The session lives through both orders, so the counters have to start again for the second
    // one.
    behindPresses = ownPresses = 0;
    auto& dialog = openDialog(order);
    // {100, 100} lies on the backdrop beside the dialog's button and {540, 960} on the button
    // itself, hence exactly one own press from two taps.
    tap({100, 100});
    tap({540, 960});
    EXPECT_EQ(behindPresses, 0);
    EXPECT_EQ(ownPresses, 1) << "the dialog's own button still works";
    EXPECT_FALSE(behind->held());
    session.engine().destroy(dialog);
    frame();
    tap({100, 100});
    EXPECT_EQ(behindPresses, 1) << "closed, the dialog lets the menu have its taps again";
  }
}

TEST_F(ModalDialog, AButtonOnACanvasAboveTheDialogStillTakesItsPress) {
  openDialog(50);
  int abovePresses = 0;
  button(canvas(60, "Toast"), {0.f, 0.f}, {0.f, 0.f}, {200.f, 200.f}, abovePresses);
  frame();
  tap({50, 50});
  EXPECT_EQ(abovePresses, 1);
  EXPECT_EQ(behindPresses, 0);
}

TEST_F(ModalDialog, TheSameDialogOpenedTwiceShowsOnce) {
  openDialog(50);
  openDialog(50);
  frame();
  int live = 0;
  // Objects already marked as destroyed may still be listed, so only the others count; the bool
  // adds 0 or 1.
  for (auto* m : session.engine().findAll<engine::Modal>()) live += !m->object().destroyed();
  EXPECT_EQ(live, 1);
  EXPECT_EQ(engine::topModal(session.engine())->object().name, "Dialog");
}

TEST_F(ModalDialog, ADialogClosedToBeReplacedMakesWayForItsSuccessor) {
  auto& first = openDialog(50);
  session.engine().destroy(first);
  // Opened with no frame in between: the closing dialog has the same name and order, yet must not
  // be taken for an open duplicate that makes this one redundant.
  auto& second = openDialog(50);
  frame();
  ASSERT_NE(engine::topModal(session.engine()), nullptr);
  EXPECT_EQ(&engine::topModal(session.engine())->object(), &second);
}

TEST_F(ModalDialog, DifferentDialogsStackAndTheTopOneHoldsTheInput) {
  openDialog(50);
  auto& over = canvas(80, "Confirm");
  over.addComponent<engine::Modal>();
  int confirmPresses = 0;
  button(over, {0.f, 0.f}, {0.f, 0.f}, {200.f, 200.f}, confirmPresses);
  frame();
  EXPECT_EQ(engine::topModal(session.engine())->object().name, "Confirm");
  // "Confirm" has no backdrop, and this point misses its corner button, so it is the modal itself
  // that keeps the tap from the dialog below.
  tap({540, 960});
  EXPECT_EQ(ownPresses, 0) << "the dialog below waits for the one above";
  tap({50, 50});
  EXPECT_EQ(confirmPresses, 1);
}

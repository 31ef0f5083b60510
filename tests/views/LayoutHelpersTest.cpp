/*
 * Exercises the small view helpers on a real game session: the auto-size layout, the blur fade,
 * the delayed show-or-hide and the label writer. The fixture builds a session over temporary
 * resources, and each test adds its own objects and components to that session's engine. Layout
 * tests call the layout directly and compare positions and sizes, while the time-based ones step
 * the engine in sixtieths of a second and check state after a known number of frames.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/BackdropBlur.h"
#include "engine/ui/Layout.h"
#include "session/GameSession.h"
#include "support/TempResources.h"
#include "views/AutoSizeLayout.h"
#include "views/PWRichLabelWorker.h"
#include "views/PWSetActiveAfter.h"
#include "views/TranslucentSourceScript.h"

namespace {

class LayoutHelpers : public ::testing::Test {
 protected:
  LayoutHelpers() {
    game::SessionOptions o;
    o.resources = resources.root();
    session = std::make_unique<game::GameSession>(o);
  }
  engine::Engine& engine() { return session->engine(); }
  void frame() { session->frame(1.f / 60.f); }
  // Adds an object carrying a LayoutRect and returns that rect. A null parent makes a root object;
  // the default pivot is the centre, so expected positions name a child's middle unless a test
  // passes another pivot.
  engine::LayoutRect& element(const std::string& name, engine::SceneObject* parent, glm::vec2 size,
                              glm::vec2 pivot = {0.5f, 0.5f}) {
    auto& o = engine().createObject(name, parent);
    auto& rect = o.addComponent<engine::LayoutRect>();
    rect.size = size;
    rect.pivot = pivot;
    return rect;
  }
  // Declared before the session so that it is destroyed after it: the session is built on this
  // folder's path.
  testsupport::TempResources resources;
  std::unique_ptr<game::GameSession> session;
};

TEST_F(LayoutHelpers, AColumnStacksItsChildrenFromTheTopAndGrowsToFitThem) {
  auto& parent = element("Column", nullptr, {300, 0});
  auto& layout = parent.object().addComponent<game::AutoSizeLayout>();
  layout.topPad = 10;
  layout.spacing = 5;
  layout.bottomPad = 10;
  layout.leftPad = 8;
  layout.rightPad = 3;
  auto& a = element("A", &parent.object(), {100, 100});
  auto& skipped = element("Skipped", &parent.object(), {100, 500});
  skipped.object().tag = "NotInLayout";
  skipped.anchoredPosition = {1, 2};
  auto& hidden = element("Hidden", &parent.object(), {100, 500});
  hidden.object().setActive(false);
  auto& b = element("B", &parent.object(), {100, 100});
  auto& topPivot = element("C", &parent.object(), {100, 40}, {0.5f, 1.f});
  layout.UpdateLayout(false, false);
  // The cursor starts at topPad 10 and A's centre is 50 further down, so y is -60. Children are
  // centred across the column and shifted by leftPad - rightPad = 8 - 3 = 5.
  EXPECT_EQ(a.anchoredPosition, glm::vec2(5, -60));
  // A ends at 110 and the spacing moves the cursor to 115, so B's centre is at 165. Skipped and
  // Hidden take up neither height nor spacing.
  EXPECT_EQ(b.anchoredPosition, glm::vec2(5, -165));
  EXPECT_EQ(topPivot.anchoredPosition, glm::vec2(5, -220)) << "a top pivot sits right at the cursor";
  EXPECT_EQ(skipped.anchoredPosition, glm::vec2(1, 2)) << "tagged out of the layout: left alone";
  // C runs from 220 to 260, and bottomPad 10 makes the height 270. Only the stacking direction is
  // resized: the width stays 300.
  EXPECT_FLOAT_EQ(parent.size.y, 270.f);
  EXPECT_FLOAT_EQ(parent.size.x, 300.f);
}

TEST_F(LayoutHelpers, ARowLaysItsChildrenEdgeToEdgeFromTheLeft) {
  struct Case {
    float leftPad, spacing, rightPad, topPad, bottomPad;
    std::vector<glm::vec2> positions;
    float width;
  };
  // Second row traced: A's centre is 10 + 25 = 35, B starts at 60 + 5 = 65 so its centre is 90,
  // and B's end at 115 plus rightPad 20 gives 135. The y of 5 is topPad - bottomPad = 7 - 2.
  const std::vector<Case> cases = {
      {0, 0, 0, 0, 0, {{25, 0}, {75, 0}}, 100},
      {10, 5, 20, 7, 2, {{35, 5}, {90, 5}}, 135},
  };
  for (const Case& c : cases) {
    auto& parent = element("Row", nullptr, {0, 60});
    auto& layout = parent.object().addComponent<game::AutoSizeLayout>();
    layout.isVertical = false;
    layout.leftPad = c.leftPad;
    layout.spacing = c.spacing;
    layout.rightPad = c.rightPad;
    layout.topPad = c.topPad;
    layout.bottomPad = c.bottomPad;
    auto& a = element("A", &parent.object(), {50, 20});
    auto& b = element("B", &parent.object(), {50, 20});
    layout.UpdateLayout(false, false);
    EXPECT_EQ(a.anchoredPosition, c.positions[0]);
    EXPECT_EQ(b.anchoredPosition, c.positions[1]);
    EXPECT_FLOAT_EQ(parent.size.x, c.width);
    EXPECT_FLOAT_EQ(parent.size.y, 60.f);
  }
}

TEST_F(LayoutHelpers, ARepeatedLayoutFollowsSizesThatSettleInTheNextFramesAndNestedOnesGoFirst) {
  auto& parent = element("Column", nullptr, {300, 0});
  auto& layout = parent.object().addComponent<game::AutoSizeLayout>();
  auto& inner = element("Inner", &parent.object(), {300, 0});
  auto& nested = inner.object().addComponent<game::AutoSizeLayout>();
  element("Leaf", &inner.object(), {300, 70});
  layout.UpdateLayout(true, true);
  EXPECT_FLOAT_EQ(inner.size.y, 70.f) << "the nested layout was sized before its parent read it";
  EXPECT_FLOAT_EQ(parent.size.y, 70.f);
  element("Late", &inner.object(), {300, 30});
  // The parent adds up its children's heights, so Inner has to resize itself to 70 + 30 before the
  // parent can reach 100.
  nested.isResizeSelf = true;
  frame();  // the end of this frame lays out again, nested ones too
  EXPECT_FLOAT_EQ(parent.size.y, 100.f);
  element("Later", &parent.object(), {300, 5});
  frame();
  EXPECT_FLOAT_EQ(parent.size.y, 105.f);
  // Both repeats were used up by the two frames above, so this child's 5 units are not added
  // however many frames follow.
  element("TooLate", &parent.object(), {300, 5});
  frame();
  frame();
  EXPECT_FLOAT_EQ(parent.size.y, 105.f) << "two repeats by default, then it stops";
}

TEST_F(LayoutHelpers, TheBlurFadesAFixedStepEachFrameAndStopsAtItsLimits) {
  auto& panel = engine().createObject("Panel");
  auto& blur = panel.addComponent<engine::BackdropBlur>();
  auto& fader = engine().createObject("Fader").addComponent<game::TranslucentSourceScript>();
  // The strength moves by 5 a frame between 0 and 40, and a last step that would overshoot is cut
  // short: 37 goes to 40, and 2 goes to 0. Each list ends with a repeated value, which shows that
  // the fade holds at its limit.
  struct Case {
    float from;
    bool in;
    std::vector<float> steps;
  };
  const std::vector<Case> cases = {
      {0, true, {5, 10, 15, 20, 25, 30, 35, 40, 40}},
      {37, true, {40, 40}},
      {12, false, {7, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    blur.strength = c.from;
    c.in ? fader.BlurIn() : fader.BlurOut();
    std::vector<float> seen;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      frame();
      seen.push_back(blur.strength);
    }
    EXPECT_EQ(seen, c.steps) << "from " << c.from;
    EXPECT_FALSE(fader.blurIn || fader.blurOut);
  }
  // The last case left the strength at 0, so it is raised first; otherwise the zero after quitting
  // would prove nothing.
  blur.strength = 20;
  fader.onAppQuit();
  EXPECT_FLOAT_EQ(blur.strength, 0.f);
}

TEST_F(LayoutHelpers, SetActiveAfterHidesItsObjectAfterEachShowingAndRestartsItsWait) {
  auto& o = engine().createObject("Hint");
  auto& after = o.addComponent<game::PWSetActiveAfter>();
  // Set before the object is hidden and shown, so the showing that is timed already uses these
  // values.
  after.value = false;
  after.time = 0.5f;
  o.setActive(false);
  o.setActive(true);
  for (int i = 0; i < 20; ++i) frame();  // 0.33 s
  o.setActive(false);
  o.setActive(true);  // shown again: a new half second
  // 40 frames, 0.67 s, have now passed since the first showing but only 0.33 s since the second.
  // Still being active therefore proves that the wait began anew.
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_TRUE(o.activeSelf());
  // 32 frames since the second showing make 0.53 s, just past the half second.
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_FALSE(o.activeSelf());
}

TEST_F(LayoutHelpers, TheRichLabelWorkerWritesItsLabel) {
  auto& o = engine().createObject("Label");
  auto& label = o.addComponent<engine::TextLabel>();
  auto& worker = o.addComponent<game::PWRichLabelWorker>();
  worker.richLabel = label.ref<engine::TextLabel>();
  // Text put in the field reaches the label during a frame, whereas UpdateText and EmptyText below
  // change the label at once, with no frame between.
  worker.LabelText = "<b>level</b> 3";
  frame();
  EXPECT_EQ(label.text, "<b>level</b> 3");
  worker.UpdateText("next");
  EXPECT_EQ(label.text, "next");
  worker.EmptyText();
  EXPECT_EQ(label.text, "");
}

}  // namespace

/*
 * Follows pointer input from raw touches, hovering and the wheel to what interface elements
 * receive. The fixture puts one listening element in the middle of a canvas, and tests change the
 * input, run a frame and compare the events it noted, so a frame must follow each change that is
 * to be seen separately. Further tests cover curve evaluation, buttons wired up from scene data,
 * and a scroll area added to that same element.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/anim/Curve.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollArea.h"

namespace enginetest {
namespace {

// Notes every pointer event it receives.
class Listener : public engine::Component, public engine::PointerReceiver {
 public:
  static void describe(engine::TypeBuilder<Listener>&) {}
  // Passes itself twice, once as the component and once as the receiver of events. Joining and
  // leaving with the enabled state is what makes a disabled listener go silent.
  void onEnable() override { engine().pointers().join(*this, *this); }
  void onDisable() override { engine().pointers().leave(*this); }
  void onPointerEnter() override { seen.push_back("enter"); }
  void onPointerExit() override { seen.push_back("exit"); }
  // Notes only y, since the drags whose coordinates are compared run vertically.
  void onBeginDrag(glm::vec2 at) override { seen.push_back("begin " + std::to_string(int(at.y))); }
  void onDrag(glm::vec2 at) override { seen.push_back("drag " + std::to_string(int(at.y))); }
  void onEndDrag(glm::vec2) override { seen.push_back("end"); }
  void onDrop(glm::vec2) override { seen.push_back("drop"); }
  std::vector<std::string> seen;
};

class Pointer : public EngineFixture {
 protected:
  Pointer() {
    engine().screenWidth = 1080;
    engine().screenHeight = 1920;
    auto& canvas = engine().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& area = engine().createObject("Area", &canvas);
    auto& rect = area.addComponent<engine::LayoutRect>();
    rect.size = {400, 400};  // centred: 340..740 across, 760..1160 up
    listener = &area.addComponent<Listener>();
  }
  engine::Input& input() { return engine().input(); }
  // Empties the list while returning it, so each check covers only the events since the previous
  // one.
  std::vector<std::string> seen() { return std::exchange(listener->seen, {}); }
  Listener* listener;
};

TEST_F(Pointer, EnterAndLeaveFollowTheHoveringMouse) {
  input().hoverPointer({100, 100});
  frame();
  EXPECT_TRUE(seen().empty());
  input().hoverPointer({540, 960});
  frame();
  EXPECT_EQ(seen(), (std::vector<std::string>{"enter"}));
  // Still inside the element, so moving the mouse there repeats no "enter".
  input().hoverPointer({550, 970});
  frame();
  EXPECT_TRUE(seen().empty());
  input().hoverPointer({540, 1500});
  frame();
  EXPECT_EQ(seen(), (std::vector<std::string>{"exit"}));
}

TEST_F(Pointer, APressBecomesADragOnlyPastTheThresholdAndEndsWithADrop) {
  input().pressTouch(0, {540, 900});
  frame();
  input().moveTouch(0, {540, 905});
  frame();
  EXPECT_EQ(seen(), (std::vector<std::string>{"enter"})) << "five pixels is still a tap";
  // 15 pixels from the press at 900 is past the threshold, and the drag begins at the current 915
  // rather than at 900. That frame reports only the beginning; "drag" starts with the next move.
  input().moveTouch(0, {540, 915});
  frame();
  input().moveTouch(0, {540, 950});
  frame();
  input().releaseTouch(0);
  frame();
  EXPECT_EQ(seen(), (std::vector<std::string>{"begin 915", "drag 950", "end", "drop"}));
  EXPECT_FALSE(input().pointerHeld());
}

TEST_F(Pointer, ADragThatStartsOutsideTheElementIsNotItsAndADisabledOneHearsNothing) {
  input().pressTouch(0, {100, 100});
  frame();
  input().moveTouch(0, {540, 960});
  frame();
  input().releaseTouch(0);
  frame();
  // Sliding in with the finger down counts as entering, but neither a drag nor a drop is reported,
  // because the press was elsewhere.
  EXPECT_EQ(seen(), (std::vector<std::string>{"enter"}));
  listener->setEnabled(false);
  input().hoverPointer({100, 100});
  frame();
  input().hoverPointer({540, 960});
  frame();
  EXPECT_TRUE(seen().empty());
}

TEST_F(Pointer, TheFirstFingerIsThePrimaryPointerUntilItLifts) {
  input().pressTouch(3, {10, 10});
  frame();
  input().pressTouch(4, {20, 20});
  input().moveTouch(3, {12, 14});
  frame();
  EXPECT_EQ(input().pointerPosition(), glm::vec2(12, 14));
  input().releaseTouch(3);
  frame();
  EXPECT_TRUE(input().pointerReleased());
  // Finger 4 is still down here, yet it does not take over as the primary pointer when finger 3
  // lifts.
  EXPECT_FALSE(input().pointerHeld());
  frame();
  EXPECT_FALSE(input().pointerReleased());
}

TEST(Curve, EasesBetweenKeysAndHoldsPastTheEnds) {
  // The keys are given out of order on purpose; evaluation must still run from t = 0 to t = 1.
  const engine::Curve c({{1, 1}, {0, 0.5f}});
  struct Case {
    float t, value;
  };
  // Easing is smooth, not linear: at 0.25 the weight is 3 * 0.25² - 2 * 0.25³ = 0.15625, giving
  // 0.5 + 0.5 * 0.15625 = 0.578125, where a straight line would give 0.625.
  for (Case k : {Case{-1, 0.5f}, Case{0, 0.5f}, Case{0.5f, 0.75f}, Case{0.25f, 0.578125f}, Case{1, 1}, Case{3, 1}})
    EXPECT_FLOAT_EQ(c.evaluate(k.t), k.value) << k.t;
  EXPECT_FLOAT_EQ(engine::Curve().evaluate(0.3f), 0.f);
}

TEST_F(Pointer, ButtonsCanShowHideAndRemoveObjectsFromTheData) {
  writeResource("Scenes/Panel", R"({"objects": [
    {"id": "panel", "name": "Panel", "active": false},
    {"id": "show", "name": "Show", "components": [{"type": "Button", "onPress": [
      {"target": {"ref": "panel"}, "call": "SceneObject.Activate"}]}]},
    {"id": "gone", "name": "Gone", "components": [{"type": "Button", "onPress": [
      {"target": {"ref": "gone"}, "call": "SceneObject.Destroy"}]}]}]})");
  ASSERT_TRUE(engine().loadSceneNow("Panel"));
  // Searches root objects only and skips destroyed ones; inactive objects are found too, which the
  // hidden panel relies on.
  auto find = [&](const char* name) -> engine::SceneObject* {
    for (auto& r : engine().roots())
      if (r->name == name && !r->destroyed()) return r.get();
    return nullptr;
  };
  find("Show")->getComponent<engine::Button>()->press();
  EXPECT_TRUE(find("Panel")->activeSelf());
  find("Gone")->getComponent<engine::Button>()->press();
  frame();
  EXPECT_EQ(find("Gone"), nullptr);
  writeResource("Scenes/Bad", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Button", "onPress": [
      {"target": {"ref": "a"}, "call": "SceneObject.Explode"}]}]}]})");
  // An unknown call name already fails the load, not just the later press.
  EXPECT_FALSE(engine().loadSceneNow("Bad"));
}

TEST_F(Pointer, AScrollAreaFollowsADragWithinItsContentAndTheWheelOverIt) {
  auto& area = listener->object();
  auto& scroll = area.addComponent<engine::ScrollArea>();
  auto& content = engine().createObject("Content", &area).addComponent<engine::LayoutRect>();
  // Anchor and pivot both sit at the top centre, so an anchored y of 0 shows the top of the
  // content and larger values push it up.
  content.anchorMin = content.anchorMax = {0.5f, 1.f};
  content.pivot = {0.5f, 1.f};
  content.size = {400, 1000};
  scroll.content = content.ref<engine::LayoutRect>();
  frame();
  // Content height less the visible height: 1000 - 400 = 600.
  EXPECT_FLOAT_EQ(scroll.scrollRange(), 600.f);
  input().pressTouch(0, {540, 800});
  frame();
  // The move to 820 starts the drag, and the content then follows from there: 1000 - 820 = 180.
  for (float y : {820.f, 900.f, 1000.f}) {
    input().moveTouch(0, {540, y});
    frame();
  }
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 180.f) << "the drag's first 20 pixels only start it";
  // Well outside the element, but the drag goes on; the content would move by another 1000 and
  // stops at 600.
  input().moveTouch(0, {540, 2000});
  frame();
  input().releaseTouch(0);
  frame();
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 600.f) << "no further than the content's end";
  EXPECT_FLOAT_EQ(scroll.normalizedPosition.y, 0.f);
  // The wheel acts on what lies under the pointer, so the mouse is first placed over the area. A
  // positive amount scrolls back towards the top.
  input().hoverPointer({540, 960});
  input().scrollWheel({0, 2});
  frame();
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 600.f - 2 * scroll.wheelStep);
}

}  // namespace
}  // namespace enginetest

#include "engine/ui/PressDispatcher.h"

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Modal.h"

namespace engine {

namespace {

// The button a touch at this point would press: the topmost one under it that the dialogs
// now up let through.
Button* pressableButtonAt(Engine& engine, glm::vec2 point) {
  Button* top = nullptr;
  int topOrder = 0;
  for (Button* b : engine.findAll<Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable) continue;
    if (!screenRectOf(b->object()).contains(point)) continue;
    if (!reachable(engine, *b)) continue;
    auto* layout = b->object().getComponent<LayoutRect>();
    const Canvas* canvas = layout ? layout->canvas() : nullptr;
    const int order = canvas ? canvas->sortOrder : 0;
    if (!top || order >= topOrder) {
      top = b;
      topOrder = order;
    }
  }
  return top;
}

}  // namespace

void PressDispatcher::release() {
  if (Button* b = pressing_.lock()) b->setHeld(false);
  pressing_ = {};
  finger_ = -1;
}

void PressDispatcher::process(Engine& engine) {
  const Input& input = engine.input();
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch& t = input.touch(i);
    if (t.phase == TouchPhase::Began && finger_ < 0) {
      if (Button* b = pressableButtonAt(engine, t.position)) {
        pressing_ = b->ref<Button>();
        finger_ = t.fingerId;
        b->setHeld(true);
      }
    } else if (t.fingerId == finger_ && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
      Button* pressed = pressing_.lock();
      const bool onIt = pressed && t.phase == TouchPhase::Ended && pressableButtonAt(engine, t.position) == pressed;
      release();
      if (onIt) engine.guarded(*pressed, [&] { pressed->press(); });
    } else if (t.fingerId == finger_) {
      // Held while the finger stays on it; a finger that slides off and back holds it again.
      Button* pressed = pressing_.lock();
      if (!pressed || !pressed->isActiveAndEnabled() || !pressed->interactable) {
        // A button hidden or switched off under the finger loses the press.
        release();
        continue;
      }
      pressed->setHeld(pressableButtonAt(engine, t.position) == pressed);
    }
  }
}

}  // namespace engine

#include "engine/ui/PressDispatcher.h"

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

Button* buttonAt(Engine& engine, glm::vec2 point) {
  Button* top = nullptr;
  int topOrder = 0;
  for (Button* b : engine.findAll<Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable) continue;
    if (!screenRectOf(b->object()).contains(point)) continue;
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

void PressDispatcher::process(Engine& engine) {
  const Input& input = engine.input();
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch& t = input.touch(i);
    if (t.phase == TouchPhase::Began && finger_ < 0) {
      if (Button* b = buttonAt(engine, t.position)) {
        pressing_ = b->ref<Button>();
        finger_ = t.fingerId;
      }
    } else if (t.fingerId == finger_ && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
      Button* pressed = pressing_.lock();
      const bool onIt = pressed && t.phase == TouchPhase::Ended && buttonAt(engine, t.position) == pressed;
      pressing_ = {};
      finger_ = -1;
      if (onIt) engine.guarded(*pressed, [&] { pressed->press(); });
    }
  }
}

}  // namespace engine

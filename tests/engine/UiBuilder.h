#pragma once
#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"

namespace uibuild {

// A canvas drawn at this sort order.
inline engine::SceneObject& addCanvas(engine::Engine& engine, int order, const char* name = "Canvas") {
  auto& o = engine.createObject(name);
  o.addComponent<engine::Canvas>().sortOrder = order;
  return o;
}

// A button anchored between lo and hi (plus size) under parent, counting its presses.
inline engine::Button& addButton(engine::Engine& engine, engine::SceneObject& parent, glm::vec2 lo, glm::vec2 hi,
                                 glm::vec2 size, int& count) {
  auto& o = engine.createObject("Button", &parent);
  auto& rect = o.addComponent<engine::LayoutRect>();
  rect.anchorMin = lo;
  rect.anchorMax = hi;
  rect.size = size;
  auto& b = o.addComponent<engine::Button>();
  b.addAction([&count] { ++count; });
  return b;
}

}  // namespace uibuild

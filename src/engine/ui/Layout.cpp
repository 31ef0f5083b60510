#include "engine/ui/Layout.h"

#include "engine/data/Registry.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("mode", &Canvas::mode).field("sortOrder", &Canvas::sortOrder).field("referenceResolution", &Canvas::referenceResolution);
}

float Canvas::scale() const {
  const auto& e = engine();
  return std::min(static_cast<float>(e.screenWidth) / referenceResolution.x,
                  static_cast<float>(e.screenHeight) / referenceResolution.y);
}

ScreenRect Canvas::screenRect() const {
  const auto& e = engine();
  return {{0.f, 0.f}, {static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)}};
}

void LayoutRect::describe(TypeBuilder<LayoutRect>& t) {
  t.field("anchorMin", &LayoutRect::anchorMin)
      .field("anchorMax", &LayoutRect::anchorMax)
      .field("pivot", &LayoutRect::pivot)
      .field("size", &LayoutRect::size)
      .field("anchoredPosition", &LayoutRect::anchoredPosition);
}

Canvas* LayoutRect::canvas() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) return c;
  return nullptr;
}

namespace {

// The product of the UI scales from this object up to its canvas (the canvas's own excluded).
glm::vec2 uiScaleOf(const SceneObject& object) {
  if (object.getComponent<Canvas>()) return glm::vec2(1.f);
  const glm::vec2 own{object.local.scale.x, object.local.scale.y};
  return object.parent() ? own * uiScaleOf(*object.parent()) : own;
}

}  // namespace

ScreenRect LayoutRect::screenRect() const {
  // A canvas's own rectangle is the screen, whatever its layout says.
  if (auto* own = object().getComponent<Canvas>()) return own->screenRect();
  const SceneObject* parent = object().parent();
  const ScreenRect outer = parent ? screenRectOf(*parent) : ScreenRect{{0, 0}, {0, 0}};
  const Canvas* c = canvas();
  const float scale = c ? c->scale() : 1.f;
  // An element's scale shrinks it about its pivot, and everything under it with it: a
  // zero scale hides an element and makes it unpressable.
  const glm::vec2 own{object().local.scale.x, object().local.scale.y};
  const glm::vec2 inherited = parent ? uiScaleOf(*parent) : glm::vec2(1.f);
  const glm::vec2 lo = outer.min + outer.size() * anchorMin;
  const glm::vec2 hi = outer.min + outer.size() * anchorMax;
  const glm::vec2 extent = ((hi - lo) + size * scale * inherited) * own;
  const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * scale * inherited;
  const glm::vec2 min = pivotAt - extent * pivot;
  return {min, min + extent};
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("color", &Image::color).field("sprite", &Image::sprite).field("cornerRadius", &Image::cornerRadius);
}

ScreenRect screenRectOf(const SceneObject& object) {
  if (auto* layout = object.getComponent<LayoutRect>()) return layout->screenRect();
  if (auto* canvas = object.getComponent<Canvas>()) return canvas->screenRect();
  return object.parent() ? screenRectOf(*object.parent()) : ScreenRect{};
}

}  // namespace engine

/*
 * Keeps one number, the normalised position, between input and layout: drags and wheel steps set
 * it through moveTo, and update clamps it and turns it into the content's vertical offset. Code
 * that writes normalizedPosition directly therefore takes effect at the next update. Offsets run
 * from 0 at the top to scrollRange() at the bottom, in reference units.
 */
#include "engine/ui/ScrollArea.h"

#include "engine/data/Registry.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void ScrollArea::describe(TypeBuilder<ScrollArea>& t) {
  t.field("content", &ScrollArea::content)
      .field("normalizedPosition", &ScrollArea::normalizedPosition)
      .field("wheelStep", &ScrollArea::wheelStep);
}

void ScrollArea::onEnable() { engine().pointers().join(*this, *this); }
void ScrollArea::onDisable() {
  engine().pointers().leave(*this);
  inside_ = dragging_ = false;
}

float ScrollArea::scale() const {
  auto* layout = object().getComponent<LayoutRect>();
  const Canvas* canvas = layout ? layout->canvas() : nullptr;
  return canvas ? std::max(canvas->scale(), 1e-6f) : 1.f;
}

float ScrollArea::scrollRange() const {
  const LayoutRect* c = content.lock();
  if (!c) return 0.f;
  const float viewport = screenRectOf(object()).size().y / scale();
  return std::max(0.f, c->size.y - viewport);
}

// With a range of 400, an offset of 100 gives 1 - 100/400 = 0.75. Content that fits has range 0
// and stays at 1, which also avoids dividing by zero.
void ScrollArea::moveTo(float offset) {
  const float range = scrollRange();
  const float clamped = std::clamp(offset, 0.f, range);
  normalizedPosition.y = range > 0.f ? 1.f - clamped / range : 1.f;
}

void ScrollArea::onBeginDrag(glm::vec2 at) {
  dragging_ = true;
  dragStartY_ = at.y;
  dragStartOffset_ = (1.f - normalizedPosition.y) * scrollRange();
}

void ScrollArea::onDrag(glm::vec2 at) {
  // Measured from where the drag began, so clamping at an end adds no drift.
  if (dragging_) moveTo(dragStartOffset_ + (at.y - dragStartY_) / scale());
}

void ScrollArea::update() {
  LayoutRect* c = content.lock();
  if (!c) return;
  const float range = scrollRange();
  const float wheel = engine().input().scrollDelta().y;
  if (inside_ && wheel != 0.f && !dragging_) moveTo((1.f - normalizedPosition.y) * range - wheel * wheelStep);
  normalizedPosition.y = std::clamp(normalizedPosition.y, 0.f, 1.f);
  c->anchoredPosition.y = (1.f - normalizedPosition.y) * range;
}

}  // namespace engine

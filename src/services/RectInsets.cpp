/*
 * Turns a rectangle's size and position into its two corners' offsets, changes one coordinate and
 * converts back, so the opposite edge stays put.
 */
#include "services/RectInsets.h"

#include "engine/ui/Layout.h"

namespace game {

namespace {

// The corners' offsets from their anchors, as the rectangle's size and position encode them.
struct Offsets {
  glm::vec2 min, max;
};

Offsets offsetsOf(const engine::LayoutRect& rt) {
  return {rt.anchoredPosition - rt.size * rt.pivot, rt.anchoredPosition + rt.size * (glm::vec2(1.f) - rt.pivot)};
}

// Inverse of offsetsOf. Width 100, pivot 0.5 and position 0 give x offsets -50 and 50; SetLeft
// with 10 then yields width 40 and position 30.
void applyOffsets(engine::LayoutRect& rt, const Offsets& o) {
  rt.size = o.max - o.min;
  rt.anchoredPosition = o.min + rt.size * rt.pivot;
}

}  // namespace

void RectInsets::SetLeft(engine::LayoutRect& rt, float left) {
  Offsets o = offsetsOf(rt);
  o.min.x = left;
  applyOffsets(rt, o);
}

void RectInsets::SetRight(engine::LayoutRect& rt, float right) {
  Offsets o = offsetsOf(rt);
  // Negated because an inset from the right edge runs toward smaller x.
  o.max.x = -right;
  applyOffsets(rt, o);
}

void RectInsets::SetTop(engine::LayoutRect& rt, float top) {
  Offsets o = offsetsOf(rt);
  o.max.y = -top;
  applyOffsets(rt, o);
}

void RectInsets::SetBottom(engine::LayoutRect& rt, float bottom) {
  Offsets o = offsetsOf(rt);
  o.min.y = bottom;
  applyOffsets(rt, o);
}

}  // namespace game

/*
 * Positions an element's children one after another by moving a cursor along the main axis, then
 * can set the element's own length from where the cursor ended. A pass runs every frame, on
 * request, or on request with repeats at the following frame ends.
 */
#include "views/AutoSizeLayout.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/ui/Layout.h"

namespace game {

void AutoSizeLayout::describe(engine::TypeBuilder<AutoSizeLayout>& t) {
  t.field("isLoopUpdate", &AutoSizeLayout::isLoopUpdate)
      .field("isVertical", &AutoSizeLayout::isVertical)
      .field("isResizeSelf", &AutoSizeLayout::isResizeSelf)
      .field("topPad", &AutoSizeLayout::topPad)
      .field("bottomPad", &AutoSizeLayout::bottomPad)
      .field("leftPad", &AutoSizeLayout::leftPad)
      .field("rightPad", &AutoSizeLayout::rightPad)
      .field("spacing", &AutoSizeLayout::spacing)
      .field("repeatFrames", &AutoSizeLayout::repeatFrames);
}

void AutoSizeLayout::update() {
  if (isLoopUpdate) UpdateAllRect(false);
}

void AutoSizeLayout::UpdateAllRect(bool isRecursive) {
  float cursor = isVertical ? topPad : leftPad;
  for (const auto& child : object().children()) {
    if (child->tag == "NotInLayout" || !child->activeSelf()) continue;
    auto* rect = child->getComponent<engine::LayoutRect>();
    if (!rect) continue;
    // Nested layouts run first because they may resize themselves, and the size read below must be
    // the new one.
    if (isRecursive)
      if (auto* nested = child->getComponent<AutoSizeLayout>()) nested->UpdateLayout(true, true);
    const glm::vec2 size = rect->size, pivot = rect->pivot;
    if (isVertical) {
      // With topPad 10, spacing 5, pivot 0.5 and heights 40 and 20, the children land at y -30 and
      // -65, and the cursor ends at 80.
      rect->anchoredPosition = {leftPad - rightPad, -cursor - size.y * (1.f - pivot.y)};
      cursor += size.y + spacing;
    } else {
      rect->anchoredPosition = {cursor + size.x * (1.f - pivot.x), topPad - bottomPad};
      cursor += size.x + spacing;
    }
  }
  if (!isResizeSelf) return;
  auto* own = object().getComponent<engine::LayoutRect>();
  if (!own) return;
  // The cursor carries one spacing after the last child, which is taken off again: 80 - 5 + a
  // bottomPad of 10 gives 85.
  if (isVertical) own->size.y = cursor - spacing + bottomPad;
  else own->size.x = cursor - spacing + rightPad;
}

void AutoSizeLayout::UpdateLayout(bool isRepeat, bool isRecursive) {
  UpdateAllRect(isRecursive);
  if (!isRepeat) return;
  // Counted up even when the object is inactive, so an older repeat still ends.
  const uint64_t generation = ++unpateRoutine;
  if (object().activeInHierarchy()) startRoutine(repeatLayout(generation, isRecursive));
}

engine::Routine AutoSizeLayout::repeatLayout(uint64_t generation, bool isRecursive) {
  for (int32_t i = 0; i < repeatFrames; ++i) {
    co_await engine::endOfFrame();
    if (generation != unpateRoutine) co_return;
    UpdateAllRect(isRecursive);
  }
}

}  // namespace game

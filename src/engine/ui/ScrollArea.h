#pragma once
#include "engine/data/Describable.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A vertical scroll view: its content (a child anchored at the top, pivot at its top edge)
// slides up and down inside the area's own rectangle when dragged or scrolled with the
// wheel. The normalised position runs from 1 (top) to 0 (bottom), as designers expect.
class ScrollArea : public Component, public PointerReceiver {
 public:
  static void describe(TypeBuilder<ScrollArea>& t);
  void onEnable() override;
  void onDisable() override;
  void update() override;

  void onPointerEnter() override { inside_ = true; }
  void onPointerExit() override { inside_ = false; }
  void onBeginDrag(glm::vec2 at) override;
  void onDrag(glm::vec2 at) override;
  void onEndDrag(glm::vec2) override { dragging_ = false; }

  Ref<LayoutRect> content;
  glm::vec2 normalizedPosition{0.f, 1.f};
  float wheelStep = 120.f;  // reference units per wheel step

  // How far the content can move: its height beyond the area's, in reference units.
  float scrollRange() const;

 private:
  float scale() const;
  void moveTo(float offset);

  bool inside_ = false, dragging_ = false;
  float dragStartOffset_ = 0.f, dragStartY_ = 0.f;
};

}  // namespace engine

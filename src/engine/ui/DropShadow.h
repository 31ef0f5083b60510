#pragma once
#include "engine/data/Describable.h"

namespace engine {

// A soft shadow under the element's panel: the panel's own shape (with its Image's corner
// radius) moved by `offset` and faded out over `softness`, both in reference units, drawn
// before the panel so the card seems to float over what is behind it.
class DropShadow : public Component {
 public:
  static void describe(TypeBuilder<DropShadow>& t);
  glm::vec2 offset{0.f, -18.f};  // up is positive, as layout positions are
  float softness = 40.f;
  glm::vec4 color{0.1f, 0.05f, 0.15f, 0.35f};
};

}  // namespace engine

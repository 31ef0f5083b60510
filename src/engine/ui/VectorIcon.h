#pragma once
#include <string>

#include "engine/data/Describable.h"

namespace engine {

// A small picture drawn from vector shapes, fitted square and centred inside the element's
// rectangle, so it stays sharp at any screen size. The shapes of each glyph are the front
// end's data; a glyph it does not know draws nothing.
class VectorIcon : public Component {
 public:
  static void describe(TypeBuilder<VectorIcon>& t);
  std::string glyph;
  glm::vec4 color{1.f};
};

}  // namespace engine

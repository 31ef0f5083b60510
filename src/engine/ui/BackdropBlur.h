#pragma once
#include "engine/data/Describable.h"

namespace engine {

// A translucent panel's frosted glass: the front end blurs what is already drawn behind the
// element's rectangle by `strength` (0 to 40 reference units of blur radius) before drawing
// the element itself. Nothing is blurred at 0.
class BackdropBlur : public Component {
 public:
  static void describe(TypeBuilder<BackdropBlur>& t);
  static constexpr float kMaxStrength = 40.f;
  float strength = 0.f;
};

// Children of the element are drawn only inside its rectangle.
class RectMask : public Component {
 public:
  static void describe(TypeBuilder<RectMask>&) {}
};

}  // namespace engine

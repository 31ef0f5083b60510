#pragma once

namespace engine {
class LayoutRect;
}

namespace game {

// Sets one edge of a layout rectangle to lie d reference units inside its anchors, the
// other edges where they were.
struct RectInsets {
  static void SetLeft(engine::LayoutRect& rt, float left);
  static void SetRight(engine::LayoutRect& rt, float right);
  static void SetTop(engine::LayoutRect& rt, float top);
  static void SetBottom(engine::LayoutRect& rt, float bottom);
};

}  // namespace game

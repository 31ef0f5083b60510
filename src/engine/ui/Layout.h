#pragma once
#include <memory>
#include <string>

#include "engine/data/Describable.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle in screen pixels, origin at the bottom-left corner (as touches are measured).
struct ScreenRect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

// The root of a piece of on-screen UI. Its children are laid out in reference units of a
// 1080 x 1920 screen, scaled to the real screen; "overlay" canvases draw over everything,
// "camera" canvases with the camera's view, both after the 3D scene.
class Canvas final : public Component {
 public:
  static void describe(TypeBuilder<Canvas>& t);
  std::string mode = "overlay";
  int32_t sortOrder = 0;
  glm::vec2 referenceResolution{1080.f, 1920.f};
  // Reference units to pixels: the whole reference screen fits the real one.
  float scale() const;
  ScreenRect screenRect() const;
};

// Where a UI element sits inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of itself), a size added to the anchors' span and an offset of the pivot,
// both in reference units. The object's own scale (x and y) stretches it about the pivot.
class LayoutRect final : public Component {
 public:
  static void describe(TypeBuilder<LayoutRect>& t);
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 size{100.f};
  glm::vec2 anchoredPosition{0.f};

  ScreenRect screenRect() const;
  // The canvas this element belongs to; nullptr when it is not under one.
  Canvas* canvas() const;
};

// A flat or rounded coloured panel, optionally showing an image file from resources/.
class Image : public Component {
 public:
  static void describe(TypeBuilder<Image>& t);
  glm::vec4 color{1.f};
  std::string sprite;  // e.g. "Images/Icon.png"; empty: a plain panel
  float cornerRadius = 0.f;  // reference units
  // A picture made at run time; drawn stretched over the rectangle in place of the sprite.
  std::shared_ptr<const Texture> texture;
};

// The screen rectangle of any UI object: its own layout, or its canvas's whole screen.
ScreenRect screenRectOf(const SceneObject& object);

}  // namespace engine

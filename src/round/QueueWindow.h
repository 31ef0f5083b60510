#pragma once
#include <optional>
#include <vector>

#include "engine/data/Describable.h"
#include "engine/ui/Layout.h"

namespace game {

// Keeps the waiting queue inside the picture: a queued bit whose drawn place would leave the
// screen or lie on a label is hidden, with every bit behind it, until the queue moves it up into view, so a long queue
// scrolls in from below. Only the drawing changes; every bit keeps its place and its timing.
// It holds still while something is opened over the round and once the round is over.
class QueueWindow : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<QueueWindow>& t);
  void update() override;

  // Kept clear along the screen's edges, as a fraction of its shorter side.
  float edgeMargin = 0.02f;

  // A bit's drawn extent on the screen (bottom-left origin); none when it is behind the camera.
  static bool drawnRect(const engine::Camera& camera, const engine::SceneObject& bit, engine::ScreenRect& out);
  // The rectangles of the labels showing text now.
  static std::vector<engine::ScreenRect> labelRects(const engine::Engine& engine);

 private:
  bool fits(const engine::ScreenRect& r, std::optional<std::vector<engine::ScreenRect>>& labels) const;

  std::vector<engine::Ref<engine::SceneObject>> hidden_;
};

}  // namespace game

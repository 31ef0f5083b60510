#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The share canvas's close control: resumes the game where the share paused it and ends
// the scene's captures; RemoveCanvas, bound after it, takes the canvas away.
class PWShareCanvasClose : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWShareCanvasClose>& t);
  void start() override;

  void closeShareCanvas();
  void RemoveCanvas();

  engine::Ref<engine::SceneObject> canvas;
};

}  // namespace game

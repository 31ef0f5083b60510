#pragma once
#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The share canvas's close control: resumes the game where the share paused it and ends
// the scene's captures; RemoveCanvas, bound after it, takes the canvas away.
class PWShareCanvasClose : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWShareCanvasClose>& t);
  void start() override;

  void closeShareCanvas();
  void RemoveCanvas();

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
  engine::Ref<engine::SceneObject> canvas;
};

}  // namespace game

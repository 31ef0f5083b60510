#pragma once
#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The launch step: switches the service components of the persistent services object on in
// their fixed order, attaches the leaderboard component, and moves on to the menu.
class PWSplash : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWSplash>& t);
  void start() override;

  void EnableRequiredScripts();

  engine::Ref<engine::SceneObject> PWAppManagerObj;
  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;

 private:
  template <class T>
  void switchOn();
  void trace(const char* line) const;
};

}  // namespace game

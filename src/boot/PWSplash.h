#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The launch step: switches the service components of the persistent services object on in
// their fixed order, attaches the leaderboard component, and moves on to the menu.
class PWSplash : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWSplash>& t);
  void start() override;

  void EnableRequiredScripts();

  engine::Ref<engine::SceneObject> PWAppManagerObj;

 private:
  template <class T>
  void switchOn();
};

}  // namespace game

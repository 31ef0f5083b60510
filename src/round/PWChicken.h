#pragma once
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"

namespace game {

class PWPreferences;

// The chicken beside the ring: plays during the round, sits on a pass, turns away on a fail.
class PWChicken : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWChicken>& t);
  void start() override;

  void EnterPlaying();
  void EnterSitting();
  void EnterSit();
  void EnterWalking();
  void EnterChecking();
  void ExitPlaying();
  void ExitSitting();
  void ExitSit();
  void ExitWalking();
  void ExitChecking();
  void ExitAll();

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
  engine::Ref<engine::Animator> CharAnimator;
  engine::Ref<engine::SceneObject> parentObj;
  float rotInc = 0.f;
  bool rotCheck = false;

 private:
  void setParameter(const char* name, bool value);
  void trace(const char* operation) const;
};

}  // namespace game

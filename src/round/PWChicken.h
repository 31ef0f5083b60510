#pragma once
#include "engine/data/Describable.h"
#include "engine/render/Renderers.h"

namespace game {

class PWPreferences;

// The chicken beside the ring: plays during the round, sits on a pass, turns away on a fail.
class PWChicken : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWChicken>& t);
  void start() override;
  void update() override;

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
  engine::Ref<engine::PathFollower> pF;
  engine::Ref<engine::SceneObject> parentObj;
  float rotInc = 0.f;
  bool rotCheck = false;

 private:
  void setParameter(const char* name, bool value);
  void trace(const char* operation) const;
};

// Keeps a background chicken in its playing pose.
class PWChickenBackground : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWChickenBackground>& t);
  void start() override;
  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
  engine::Ref<engine::Animator> CharAnimator;
};

// Gives a decorative chicken a random heading and size.
class RandomChicken : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<RandomChicken>&) {}
  void start() override;
};

}  // namespace game

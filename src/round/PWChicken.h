#pragma once
#include "engine/data/Describable.h"
#include "engine/render/Renderers.h"
#include "state/TracedComponent.h"

namespace game {

// The chicken beside the ring: plays during the round, sits on a pass, turns away on a fail.
class PWChicken : public TracedComponent {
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

  engine::Ref<engine::Animator> CharAnimator;
  engine::Ref<engine::PathFollower> pF;
  engine::Ref<engine::SceneObject> parentObj;
  float rotInc = 0.f;
  bool rotCheck = false;

 private:
  void setParameter(const char* name, bool value);
};

// Keeps a background chicken in its playing pose.
class PWChickenBackground : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWChickenBackground>& t);
  void start() override;
  engine::Ref<engine::Animator> CharAnimator;
};

// Gives a decorative chicken a random heading and size.
class RandomChicken : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<RandomChicken>&) {}
  void start() override;
};

}  // namespace game

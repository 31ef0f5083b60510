#pragma once
#include <vector>

#include "engine/data/Describable.h"
#include "engine/render/Renderers.h"
#include "state/TracedComponent.h"

namespace game {

class PWGameManager;

// The contact rule of one bit: the first touch between two bits ends the round, and the bit
// that has orbited less breaks into its fragments.
class BlockCollider : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<BlockCollider>& t);
  void start() override;
  void onContactBegin(const engine::Contact& contact) override;
  void onContactStay(const engine::Contact& contact) override;

  // Hides the bit, switches its collider off and lets its fragments fall, in list order.
  void Break();

  engine::Ref<PWGameManager> PWGameManagerObj;
  engine::Ref<engine::ParticleEffect> partS;
  std::vector<engine::Ref<engine::SceneObject>> Fragments;

 private:
  void endRound();
};

}  // namespace game

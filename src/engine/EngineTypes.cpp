#include "engine/EngineTypes.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/Renderers.h"

namespace engine {

void registerEngineTypes(Registry& r) {
  r.add<RigidBody>("RigidBody");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshRenderer>("MeshRenderer");
  r.add<TextLabel>("TextLabel");
  r.add<Camera>("Camera");
  r.add<ParticleEffect>("ParticleEffect");
  r.add<Animator>("Animator");
  r.add<Button>("Button");
}

}  // namespace engine

/*
 * Ties the engine's component classes to their data-file names in a Registry.
 */
#include "engine/EngineTypes.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/Renderers.h"
#include "engine/ui/BackdropBlur.h"
#include "engine/ui/DropShadow.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Modal.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VectorIcon.h"

namespace engine {

// The strings are what data files are matched against, so renaming a class here must leave its
// string alone. Engine::registerComponent also looks a component's type up in the registry to
// learn whether it wants updates; without a type it gets none.
void registerEngineTypes(Registry& r) {
  r.add<RigidBody>("RigidBody");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshRenderer>("MeshRenderer");
  r.add<TextLabel>("TextLabel");
  r.add<Camera>("Camera");
  r.add<ParticleEffect>("ParticleEffect");
  r.add<Animator>("Animator");
  r.add<Button>("Button");
  r.add<Canvas>("Canvas");
  r.add<LayoutRect>("LayoutRect");
  r.add<Image>("Image");
  r.add<CameraShake>("CameraShake");
  r.add<PathFollower>("PathFollower");
  r.add<ScrollArea>("ScrollArea");
  r.add<BackdropBlur>("BackdropBlur");
  r.add<RectMask>("RectMask");
  r.add<Modal>("Modal");
  r.add<TextField>("TextField");
  r.add<VectorIcon>("VectorIcon");
  r.add<DropShadow>("DropShadow");
}

}  // namespace engine

/*
 * Compares the two renderers' materials on each update and assigns only when they differ; a
 * missing source or renderer leaves the current material in place.
 */
#include "round/MatchMaterial.h"

#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"

namespace game {

void MatchMaterial::describe(engine::TypeBuilder<MatchMaterial>& t) { t.field("source", &MatchMaterial::source); }

void MatchMaterial::update() {
  const engine::SceneObject* from = source.lock();
  const auto* theirs = from ? from->getComponent<engine::MeshRenderer>() : nullptr;
  auto* mine = object().getComponent<engine::MeshRenderer>();
  if (theirs && mine && mine->material != theirs->material) mine->material = theirs->material;
}

}  // namespace game

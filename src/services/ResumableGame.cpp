/*
 * Looks up the tagged object, then its component; either one missing gives nullptr.
 */
#include "services/ResumableGame.h"

#include "engine/Engine.h"

namespace game {

ResumableGame* resumableGame(const engine::Component& from) {
  auto helper = from.findWithTag("GameHelper");
  auto* object = helper.lock();
  return object ? object->getComponent<ResumableGame>() : nullptr;
}

}  // namespace game

/*
 * Lists the component classes a session's engine knows, each under a string name: the engine's own
 * first, then the game's, then whatever the caller's function adds.
 */
#include "app/GameTypes.h"

#include "app/PWPreferences.h"
#include "engine/EngineTypes.h"
#include "engine/data/Registry.h"
#include "feedback/PWAudioManager.h"
#include "feedback/PWVibrationManager.h"
#include "flow/PWGameManager.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"
#include "round/BlockCollider.h"
#include "round/PWChicken.h"
#include "round/PWTouchManager.h"
#include "round/RotateAroundCirc.h"

namespace game {

std::shared_ptr<const engine::Registry> makeRegistry(const std::function<void(engine::Registry&)>& extra) {
  auto r = std::make_shared<engine::Registry>();
  engine::registerEngineTypes(*r);
  r->add<PWPreferences>("PWPreferences");
  r->add<BitHelper>("BitHelper");
  r->add<RotateAroundCirc>("RotateAroundCirc");
  r->add<BlockCollider>("BlockCollider");
  r->add<PWTouchManager>("PWTouchManager");
  r->add<UIManager>("UIManager");
  r->add<PWChicken>("PWChicken");
  r->add<PWGameManager>("PWGameManager");
  r->add<PWLevelManager>("PWLevelManager");
  r->add<PWAudioManager>("PWAudioManager");
  r->add<PWVibrationManager>("PWVibrationManager");
  // An empty function tests false here; calling it would throw std::bad_function_call.
  if (extra) extra(*r);
  // Returned as a pointer to const, so its holders cannot add classes through it.
  return r;
}

}  // namespace game

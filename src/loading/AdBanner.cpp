/*
 * Both calls take the same route through callNamedOperation and differ only in the operation they
 * name.
 */
#include "loading/AdBanner.h"

#include "engine/scene/NamedOperation.h"

namespace game {

void AdBanner::Show(engine::Engine& engine) { engine::callNamedOperation(engine, kAdsClass, "ShowBanner"); }

void AdBanner::Hide(engine::Engine& engine) { engine::callNamedOperation(engine, kAdsClass, "HideBanner"); }

}  // namespace game

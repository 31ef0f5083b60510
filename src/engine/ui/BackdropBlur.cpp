/*
 * Exposes the blur's strength to the type registry as "strength".
 */
#include "engine/ui/BackdropBlur.h"

#include "engine/data/Registry.h"

namespace engine {

void BackdropBlur::describe(TypeBuilder<BackdropBlur>& t) { t.field("strength", &BackdropBlur::strength); }

}  // namespace engine

/*
 * Exposes the shadow's offset, softness and colour to the type registry as fields.
 */
#include "engine/ui/DropShadow.h"

#include "engine/data/Registry.h"

namespace engine {

void DropShadow::describe(TypeBuilder<DropShadow>& t) {
  t.field("offset", &DropShadow::offset).field("softness", &DropShadow::softness).field("color", &DropShadow::color);
}

}  // namespace engine

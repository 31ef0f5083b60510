/*
 * Makes the icon's glyph name and colour available as described fields.
 */
#include "engine/ui/VectorIcon.h"

#include "engine/data/Registry.h"

namespace engine {

void VectorIcon::describe(TypeBuilder<VectorIcon>& t) { t.field("glyph", &VectorIcon::glyph).field("color", &VectorIcon::color); }

}  // namespace engine

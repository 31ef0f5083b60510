#pragma once
#include <glm/glm.hpp>

#include "engine/data/MethodBinding.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Enough for a component's header to declare `static void describe(TypeBuilder<T>&)`; the
// component's source includes engine/data/Registry.h to fill it in. Keeps the JSON library
// out of every file that only uses a component.
template <class T>
class TypeBuilder;

}  // namespace engine

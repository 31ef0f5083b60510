#pragma once
#include <glm/glm.hpp>

#include "engine/scene/SceneObject.h"

namespace game {

// Moves from towards to by at most maxStep, landing exactly on to when it is closer.
glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep);
// normalize() that leaves a zero vector at zero instead of making it NaN.
glm::vec3 safeNormalize(glm::vec3 v);
// Turns the object rigidly (position and orientation) about the line through centre along
// axis by the given degrees; a zero axis turns nothing.
void rotateAround(engine::SceneObject& object, glm::vec3 centre, glm::vec3 axis, float degrees);

}  // namespace game

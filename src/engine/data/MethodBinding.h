#pragma once
#include <string>

#include "engine/scene/SceneObject.h"

namespace engine {

// A button's press operation bound in the data: "Class.Method" on a referenced object.
struct MethodBinding {
  Ref<SceneObject> target;
  std::string className;
  std::string methodName;
  // Calls the method on the target's component of that class; nothing when either is gone.
  void invoke() const;
};

}  // namespace engine

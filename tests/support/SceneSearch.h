#pragma once
#include <string>

#include "engine/Engine.h"

namespace testsupport {

// The first live object of that name at or under root, depth first, active or not.
inline engine::SceneObject* objectNamed(engine::SceneObject& root, const std::string& name) {
  if (root.name == name && !root.destroyed()) return &root;
  for (auto& child : root.children())
    if (auto* found = objectNamed(*child, name)) return found;
  return nullptr;
}

// The first live object of that name in the loaded scenes.
inline engine::SceneObject* objectNamed(engine::Engine& engine, const std::string& name) {
  for (auto& root : engine.roots())
    if (auto* found = objectNamed(*root, name)) return found;
  return nullptr;
}

}  // namespace testsupport

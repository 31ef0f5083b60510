/*
 * Looks up a component by its registered class name, walking the scene depth first from the roots,
 * and runs one of its operations through the engine's guard.
 */
#include "engine/scene/NamedOperation.h"

#include "engine/Engine.h"

namespace engine {

namespace {

Component* firstNamedIn(const SceneObject& object, const std::string& className) {
  // An inactive or destroyed object cuts off its whole subtree, so its own switch is enough to
  // test: its ancestors have already passed.
  if (!object.activeSelf() || object.destroyed()) return nullptr;
  for (const auto& c : object.components())
    if (c->typeInfo() && c->typeInfo()->name == className) return c.get();
  for (const auto& child : object.children())
    if (auto* found = firstNamedIn(*child, className)) return found;
  return nullptr;
}

}  // namespace

Component* findByClassName(const Engine& engine, const std::string& className) {
  for (const auto& root : engine.roots())
    if (auto* found = firstNamedIn(*root, className)) return found;
  return nullptr;
}

bool callNamedOperation(Engine& engine, const std::string& className, const std::string& method) {
  Component* target = findByClassName(engine, className);
  // typeInfo() can't be null on a found target, since the match was made on its name.
  const MethodInfo* operation = target ? target->typeInfo()->method(method) : nullptr;
  if (!operation) return false;
  engine.guarded(*target, [&] { operation->call(*target); });
  return true;
}

}  // namespace engine

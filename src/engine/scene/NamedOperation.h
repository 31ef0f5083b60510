#pragma once
#include <string>

namespace engine {

class Engine;
class Component;

// The first live component of the class registered as className, on an object active in the
// scene (the persistent one included), searched depth first; nullptr when there is none.
Component* findByClassName(const Engine& engine, const std::string& className);

// Calls the bindable operation className.method on that component, as a button bound to it
// would: this is how a folder reaches an operation of one stacked above it without naming its
// type. False when there is no such component or operation.
bool callNamedOperation(Engine& engine, const std::string& className, const std::string& method);

}  // namespace engine

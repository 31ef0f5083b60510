#pragma once

namespace engine {
class Registry;
// The engine's own component classes, by the names the data files use.
void registerEngineTypes(Registry& registry);
}  // namespace engine

#pragma once
#include <functional>
#include <memory>

namespace engine {
class Registry;
}

namespace game {
// Every component class of the game and of the engine, by the names the data files use.
// extra: more classes to register, for tools and tests.
std::shared_ptr<const engine::Registry> makeRegistry(const std::function<void(engine::Registry&)>& extra = {});
}  // namespace game

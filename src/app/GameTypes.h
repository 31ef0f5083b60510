#pragma once
#include <memory>

namespace engine {
class Registry;
}

namespace game {
// Every component class of the game and of the engine, by the names the data files use.
std::shared_ptr<const engine::Registry> makeRegistry();
}  // namespace game

#pragma once

namespace engine {
class Registry;
}

namespace game {
// The component classes of the launch, the boot, the menus, the alerts and the web pages.
void registerLaunchTypes(engine::Registry& registry);
}  // namespace game

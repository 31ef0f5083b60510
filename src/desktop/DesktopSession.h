#pragma once
#include <functional>
#include <memory>
#include <string>

#include "session/GameSession.h"
#include "desktop/CommandLine.h"
#include "engine/store/Store.h"

namespace desktop {

// The game's session as the desktop plays it: the real platform services that need no window
// (analytics, leaderboards, sharing, the web and video in the data folder), the given store,
// and problems said through onProblem. The window adds its sound, rumble and clipboard devices.
game::SessionOptions desktopSessionOptions(const Options& options, std::shared_ptr<engine::Store> store,
                                           std::function<void(const std::string&)> onProblem);

// The screenshot of a share is the camera's view drawn by the front end's own rasteriser.
void provideCameraRender(game::GameSession& game);

}  // namespace desktop

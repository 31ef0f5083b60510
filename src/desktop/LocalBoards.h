#pragma once
#include <filesystem>
#include <memory>

#include "platform/LocalGameServices.h"

namespace desktop {

// The desktop's leaderboards: "leaderboards.db" in the data folder, the player named after
// the desktop user, and the house entries of the build settings ("LocalLeaderboards").
std::shared_ptr<platform::LocalGameServices> makeLocalBoards(const std::filesystem::path& dataDir,
                                                             const std::filesystem::path& resources);

}  // namespace desktop

#pragma once
#include <filesystem>
#include <string>

namespace game {

// Where the game finds resources/: an explicit folder, else $WOBBLET_RESOURCES, else the
// install location beside the executable, else the build's own folder.
std::filesystem::path findResourceRoot(const std::string& override = "");
// Why the folder cannot be the game's resources, or empty when it can.
std::string resourceRootProblem(const std::filesystem::path& root);

}  // namespace game

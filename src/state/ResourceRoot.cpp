/*
 * Picks the resources folder by trying sources in order, and separately explains why a folder is
 * unfit; the search checks only the installed location, so an explicit or environment path is
 * returned as given.
 */
#include "state/ResourceRoot.h"

#include <cstdlib>

namespace game {

namespace fs = std::filesystem;

fs::path findResourceRoot(const std::string& override) {
  if (!override.empty()) return override;
  if (const char* env = std::getenv("WOBBLET_RESOURCES")) return env;
  // An installed game keeps its data in <prefix>/share/wobblet beside <prefix>/bin.
  std::error_code ec;
  // The link gives the running program on Linux, so /opt/game/bin/wobblet leads to
  // /opt/game/share/wobblet/resources; where it cannot be read, the search moves on.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = exe.parent_path().parent_path() / "share/wobblet/resources";
    if (fs::is_directory(installed, ec)) return installed;
  }
#ifdef WOBBLET_RESOURCES_BUILD
  return WOBBLET_RESOURCES_BUILD;
#else
  return "resources";
#endif
}

std::string resourceRootProblem(const fs::path& root) {
  std::error_code ec;
  const auto status = fs::status(root, ec);
  // Missing is tested first, since a missing path would also fail the folder test below and get
  // the wrong message.
  if (status.type() == fs::file_type::not_found) return "the resources folder " + root.string() + " is missing";
  if (status.type() != fs::file_type::directory) return "the resources folder " + root.string() + " is not a folder";
  if (!fs::is_directory(root / "Scenes", ec))
    return "the resources folder " + root.string() + " holds no Scenes/ folder: it is not the game's resources";
  return "";
}

}  // namespace game

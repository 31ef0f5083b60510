/*
 * Collects what a local leaderboard service needs, a database path, a player name and a list of
 * preset scores, and builds the service from them in one step.
 */
#include "desktop/LocalBoards.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace desktop {

namespace {

std::string desktopUserName() {
  // The account's own entry comes first, and USER stands in when there is none; with neither the
  // name is empty. The entry belongs to the C library, so the name is returned as a copy.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) return entry->pw_name;
  if (const char* user = std::getenv("USER")) return user;
  return {};
}

// A missing or broken settings file only means no house entries.
std::vector<platform::LocalGameServices::HouseEntry> houseEntries(const std::filesystem::path& resources) {
  std::vector<platform::LocalGameServices::HouseEntry> entries;
  std::ifstream in(resources / "Config/BuildSettings.json");
  // Told not to throw: a file that cannot be opened or parsed gives a discarded value, which fails
  // the object test below.
  const auto settings = nlohmann::json::parse(in, nullptr, false);
  if (!settings.is_object()) return entries;
  const auto boards = settings.value("LocalLeaderboards", nlohmann::json::object());
  // contains goes first because [] on a const object needs the key to be there.
  if (!boards.is_object() || !boards.contains("house") || !boards["house"].is_array()) return entries;
  for (const auto& e : boards["house"])
    if (e.is_object() && e.value("board", "").size() && e.value("name", "").size() && e["score"].is_number_integer())
      entries.push_back({e["name"], e["board"], e["score"].get<int64_t>()});
  return entries;
}

}  // namespace

std::shared_ptr<platform::LocalGameServices> makeLocalBoards(const std::filesystem::path& dataDir,
                                                             const std::filesystem::path& resources) {
  return std::make_shared<platform::LocalGameServices>(
      platform::LocalGameServices::Options{dataDir / "leaderboards.db", desktopUserName(), houseEntries(resources)});
}

}  // namespace desktop

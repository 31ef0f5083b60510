#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace game {

// The per-build settings file "Config/BuildSettings.json": one object per component that
// takes settings from it. A missing or broken file, or a section of the wrong kind, is one
// clear log line and an empty section, so every component keeps its defaults.
class BuildSettings {
 public:
  static constexpr const char* kFile = "Config/BuildSettings.json";
  static nlohmann::json section(engine::Engine& engine, const std::string& name);
};

}  // namespace game

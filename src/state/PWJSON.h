#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace game {

// Reads the app's settings document "Json/PWStore". Made on demand by whoever reads it; not
// a component.
class PWJSON {
 public:
  static constexpr const char* kDocument = "Json/PWStore.json";

  explicit PWJSON(engine::Engine& engine) : engine_(engine) {}

  // The parsed document; an empty object when it is missing or broken (logged once per read).
  nlohmann::json ReadJSONFromFile();
  // Writes nodeString to "Resources/Json/PWStore.json" in the app's data folder.
  void WriteJSONToFile(const std::string& nodeString);

  std::string JSONStringS;

 private:
  bool readsTheResource() const;
  engine::Engine& engine_;
};

}  // namespace game

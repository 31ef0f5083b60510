#pragma once
#include <string>

#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The version texts: the shared template's from the settings document, the game's from the
// build, and the one the version label shows.
class PWVersioning : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWVersioning>& t);
  void start() override;

  const std::string& returnVersion() const { return version; }

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
  std::string coreV = "c: v1.0.0";
  std::string gameV = "pw: v1.0.0";
  std::string version;
};

}  // namespace game

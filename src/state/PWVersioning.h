#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The version texts: the shared template's from the settings document, the game's from the
// build, and the one the version label shows.
class PWVersioning : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWVersioning>& t);
  void start() override;

  const std::string& returnVersion() const { return version; }

  std::string coreV = "c: v1.0.0";
  std::string gameV = "pw: v1.0.0";
  std::string version;
};

}  // namespace game

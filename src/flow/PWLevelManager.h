#pragma once
#include <string>

#include "engine/data/Registry.h"

namespace game {

class PWPreferences;

// Chooses the level of this round from the stored progress and copies its template in.
class PWLevelManager : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWLevelManager>& t);
  void start() override;
  void SelectLevel();
  static std::string templatePath(int level) { return "PW/PWPrefabs/Levels/PWBITSL" + std::to_string(level); }

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
  int32_t CurrentL = 0;
  int32_t CurrentLSet = 0;
};

}  // namespace game

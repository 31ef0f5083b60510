#pragma once

#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The studio's page of other apps, in the system browser.
class PWMoreApps : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWMoreApps>& t);
  void start() override;

  void OpenAppStore();

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game

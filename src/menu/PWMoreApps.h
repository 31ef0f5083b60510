#pragma once

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The studio's page of other apps, in the system browser.
class PWMoreApps : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWMoreApps>& t);
  void start() override;

  void OpenAppStore();
};

}  // namespace game

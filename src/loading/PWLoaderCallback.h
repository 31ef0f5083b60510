#pragma once
#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

class PWPreferences;

// Hands control back to the loader on the loading scene's first frame.
class PWLoaderCallback : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWLoaderCallback>& t);
  void start() override;
  void update() override;

  bool isFirstUpdate = true;
};

}  // namespace game

#pragma once
#include "engine/data/Describable.h"

namespace game {

// The close button of the game scene's tutorial overlay (tagged "TutView"): once it is
// hidden, taps start the round.
class CloseTutView : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<CloseTutView>& t);

  void CloseTutViewNow();

  static constexpr const char* kOverlayTag = "TutView";
};

}  // namespace game

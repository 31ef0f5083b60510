#pragma once
#include "engine/data/Describable.h"

namespace game {

// The settings view's root: its back button hides the view and the menu is current again.
class PWSettingsScrollView : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWSettingsScrollView>& t);
  void onEnable() override;

  void HideView();
  // For a hide animation's end: back in place at once, the close button and the view hidden.
  void HideViewCompletion();

  float currentY = 0.f;
  float screenWidth = 0.f;
};

}  // namespace game

#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The menu's own start-up: records that the menu is the current scene, asks for an
// interstitial when the player comes back from a round, reports the menu and clears
// waiting notifications.
class PWMainMenu : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWMainMenu>& t);
  void onEnable() override;
  void start() override;

  void ShowWeb(const std::string& URLS);

  static constexpr int kMenuScene = 2;
  static constexpr int kGameScene = 3;


 private:
  void playResultEffect(const std::string& result) const;
};

}  // namespace game

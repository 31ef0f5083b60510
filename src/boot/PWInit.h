#pragma once
#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"

namespace game {

class PWPreferences;
class PWAlertView;

// The boot, once per launch at the first start of the menu: a progress view, the set-up of
// sound, the online services and the leaderboards, then the first round as if Play had
// been pressed.
class PWInit : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWInit>& t);
  void start() override;

  void SetupInit();

  static constexpr float kBackupSeconds = 5.f;
  static constexpr float kEditorBackupSeconds = 1.f;
  static constexpr float kPlayDelaySeconds = 0.05f;

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
  engine::Ref<PWAlertView> pwVa;
  bool firstLoad = false;

 private:
  engine::Routine BackupTimer();
  engine::Routine ServiceSetup();
  void setUpServices();
  void trace(const std::string& line) const;
};

}  // namespace game

#pragma once
#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"
#include "state/TracedComponent.h"

namespace game {

class PWAlertView;

// The boot, once per launch at the first start of the menu: a progress view, the set-up of
// sound, the online services and the leaderboards, then the first round as if Play had
// been pressed.
class PWInit : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWInit>& t);
  void start() override;

  void SetupInit();

  static constexpr float kBackupSeconds = 5.f;
  static constexpr float kEditorBackupSeconds = 1.f;
  static constexpr float kPlayDelaySeconds = 0.05f;

  engine::Ref<PWAlertView> pwVa;
  bool firstLoad = false;

 private:
  engine::Routine BackupTimer();
  engine::Routine ServiceSetup();
  void setUpServices();
};

}  // namespace game

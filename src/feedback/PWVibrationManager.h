#pragma once
#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"
#include "platform/Haptics.h"

namespace game {

// The named vibration patterns, gated by the stored "vibration" switch.
class PWVibrationManager : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWVibrationManager>& t);

  bool IsVibrateAvailable();
  void LightVibrate();
  void MediumVibrate();
  void HeavyVibrate();
  void SelectVibrate();
  void WarningVibrate();
  void FailureVibrate();
  void Vibrate();
  // Timed patterns; the caller runs them on its own component.
  engine::Routine FailVibrate();
  engine::Routine SuccessVibrate();

 private:
  void impact(platform::HapticKind kind);
  engine::Routine pattern(int count, platform::HapticKind kind, float interval);
};

}  // namespace game

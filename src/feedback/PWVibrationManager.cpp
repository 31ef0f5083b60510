/*
 * Sends each named vibration to the haptics service through impact, which first checks the stored
 * switch and whether the game runs in the editor. The two timed patterns return a routine that the
 * caller has to start, and their pulses pass the same check.
 */
#include "feedback/PWVibrationManager.h"

#include "engine/data/Registry.h"

#include "state/PWEnvironment.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "state/StoredKeys.h"

namespace game {

using platform::HapticKind;

void PWVibrationManager::describe(engine::TypeBuilder<PWVibrationManager>& t) {
  t.method("LightVibrate", &PWVibrationManager::LightVibrate).method("MediumVibrate", &PWVibrationManager::MediumVibrate);
}

// A switch that was never stored counts as off here, because only the exact text "on" passes.
bool PWVibrationManager::IsVibrateAvailable() {
  // Without an environment component only the stored switch decides.
  return store().getText(stored::Vibration) == "on" && !RunningInEditor(*this);
}

void PWVibrationManager::impact(HapticKind kind) {
  if (!IsVibrateAvailable()) return;
  // Without a haptics service the request is dropped silently.
  if (auto* haptics = services().get<platform::Haptics>()) haptics->play(kind);
}

void PWVibrationManager::LightVibrate() { impact(HapticKind::Light); }
void PWVibrationManager::MediumVibrate() { impact(HapticKind::Medium); }
void PWVibrationManager::HeavyVibrate() { impact(HapticKind::Heavy); }
void PWVibrationManager::SelectVibrate() { impact(HapticKind::Selection); }
void PWVibrationManager::WarningVibrate() { impact(HapticKind::Warning); }
void PWVibrationManager::FailureVibrate() { impact(HapticKind::Heavy); }
void PWVibrationManager::Vibrate() { impact(HapticKind::Plain); }

engine::Routine PWVibrationManager::pattern(int count, HapticKind kind, float interval) {
  for (int index = 0; index < count; ++index) {
    impact(kind);  // asked again before every pulse, so switching off silences the rest
    // The wait also follows the last pulse, so the routine ends one interval after it.
    co_await engine::wait(interval);
  }
}

// The waits add up to 8 x 0.03 = 0.24 here and to 30 x 0.05 = 1.5 for success.
engine::Routine PWVibrationManager::FailVibrate() { return pattern(8, HapticKind::Medium, 0.03f); }
engine::Routine PWVibrationManager::SuccessVibrate() { return pattern(30, HapticKind::Heavy, 0.05f); }

}  // namespace game

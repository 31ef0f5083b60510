/*
 * Looks up the sound and vibration components from the pressed one at the moment of each press and
 * keeps no state, so neither needs registering first and one works without the other.
 */
#include "views/PressFeedback.h"

#include "engine/Engine.h"
#include "feedback/PWAudioManager.h"
#include "feedback/PWVibrationManager.h"

namespace game {

void PressFeedback::Click(const engine::Component& pressed) {
  if (auto audio = pressed.find<PWAudioManager>()) audio->PlayButtonClickForwardSound();
}

void PressFeedback::Vibrate(const engine::Component& pressed) {
  if (auto vibration = pressed.find<PWVibrationManager>()) vibration->LightVibrate();
}

void PressFeedback::ClickAndVibrate(const engine::Component& pressed) {
  Click(pressed);
  Vibrate(pressed);
}

}  // namespace game

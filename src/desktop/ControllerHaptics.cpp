/*
 * Turns a haptic pattern into timed queue entries, then into rumble calls and a record of each
 * pulse sent. play() fills the queue and polls at once, so a pulse due immediately does not wait
 * for the next frame; later ones go out only on further poll() calls. Controller events keep at
 * most one device open for those calls to use.
 */
#include "desktop/ControllerHaptics.h"

#include <algorithm>

namespace desktop {

ControllerHaptics::ControllerHaptics(Clock clock) : clock_(std::move(clock)) {}

ControllerHaptics::~ControllerHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
}

void ControllerHaptics::play(platform::HapticKind kind) {
  queue_.clear();
  uint64_t at = clock_();
  bool on = true;
  for (const platform::HapticPulse& p : platform::hapticPattern(kind)) {
    // The pattern alternates pulses and pauses.
    if (on && p.strength > 0) queue_.push_back({kind, at, p.milliseconds, p.strength});
    // Pauses and zero-strength pulses move the time on too: lengths 20, 30 and 40 from time 1000
    // queue pulses at 1000 and 1050.
    at += static_cast<uint64_t>(p.milliseconds);
    on = !on;
  }
  poll();
}

void ControllerHaptics::poll() {
  const uint64_t now = clock_();
  while (!queue_.empty() && queue_.front().at <= now) {
    const Due d = queue_.front();
    queue_.pop_front();
    // Strength 128 becomes 32896; the clamp keeps the result within 16 bits.
    const auto intensity = static_cast<uint16_t>(std::clamp(d.strength, 0, 255) * 65535 / 255);
    const bool rumbled = controller_ && SDL_GameControllerRumble(controller_, intensity, intensity,
                                                                  static_cast<Uint32>(d.milliseconds)) == 0;
    sent_.push_back({d.kind, now, d.milliseconds, intensity, rumbled});
  }
}

void ControllerHaptics::openFirstController() {
  if (controller_) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if ((controller_ = SDL_GameControllerOpen(i))) return;
}

void ControllerHaptics::handleEvent(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    openFirstController();
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && controller_ &&
             SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
    SDL_GameControllerClose(controller_);
    // Must be null before the search, which returns at once while a controller is held.
    controller_ = nullptr;
    openFirstController();
  }
}

}  // namespace desktop

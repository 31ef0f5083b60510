#pragma once
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Haptics.h"

namespace desktop {

// Plays each haptic kind's pulses as game-controller rumble. The pulses of a kind are queued
// with their start times and sent by poll() once due, so a pattern's pauses hold without
// blocking a frame; a new kind cuts off what was left of the last one, as a phone does. With
// no controller connected nothing rumbles, but every pulse is still recorded.
class ControllerHaptics : public platform::Haptics {
 public:
  using Clock = std::function<uint64_t()>;  // milliseconds
  explicit ControllerHaptics(Clock clock = [] { return static_cast<uint64_t>(SDL_GetTicks64()); });
  ~ControllerHaptics() override;
  ControllerHaptics(const ControllerHaptics&) = delete;
  ControllerHaptics& operator=(const ControllerHaptics&) = delete;

  void play(platform::HapticKind kind) override;
  // Sends the pulses that are due; call once a frame.
  void poll();
  // Opens a controller when one is connected, lets it go when it is removed.
  void handleEvent(const SDL_Event& event);
  void openFirstController();

  struct Pulse {
    platform::HapticKind kind;
    uint64_t at;         // ms, when it was sent
    int milliseconds;
    uint16_t intensity;  // 0..65535, from the Android strength 1..255
    bool rumbled;        // a controller took it
  };
  const std::vector<Pulse>& sent() const { return sent_; }
  bool hasController() const { return controller_ != nullptr; }

 private:
  struct Due {
    platform::HapticKind kind;
    uint64_t at;
    int milliseconds;
    int strength;
  };
  Clock clock_;
  std::deque<Due> queue_;
  std::vector<Pulse> sent_;
  SDL_GameController* controller_ = nullptr;
};

}  // namespace desktop

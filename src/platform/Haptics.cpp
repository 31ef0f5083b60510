/*
 * Maps each haptic kind to its name and to the on and off pulses that stand for it.
 */
#include "platform/Haptics.h"

namespace platform {

const char* hapticName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Light: return "light";
    case HapticKind::Medium: return "medium";
    case HapticKind::Heavy: return "heavy";
    case HapticKind::Selection: return "selection";
    case HapticKind::Warning: return "warning";
    case HapticKind::Plain: return "plain";
  }
  return "?";
}

std::vector<HapticPulse> hapticPattern(HapticKind kind) {
  switch (kind) {
    case HapticKind::Light:
    case HapticKind::Selection: return {{20, 40}};
    case HapticKind::Medium: return {{40, 120}};
    case HapticKind::Heavy: return {{80, 255}};
    // A pause is a pulse of strength 0: 80 ms at full strength, 20 ms still, 40 ms weaker, 140 ms
    // in all.
    case HapticKind::Warning: return {{80, 255}, {20, 0}, {40, 120}};
    case HapticKind::Plain: return {{400, 255}};
  }
  return {};
}

}  // namespace platform

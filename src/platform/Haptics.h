#pragma once
#include <string>
#include <vector>

namespace platform {

enum class HapticKind { Light, Medium, Heavy, Selection, Warning, Plain };
const char* hapticName(HapticKind kind);

// One vibration of a fixed length and strength (1 to 255), as Android plays each kind.
struct HapticPulse {
  int milliseconds;
  int strength;
};
// The pulses of a kind with the pauses between them: on, off, on ...
std::vector<HapticPulse> hapticPattern(HapticKind kind);

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void play(HapticKind kind) = 0;
};

// A game without a rumble device: plays and keeps nothing.
class SilentHaptics : public Haptics {
 public:
  void play(HapticKind) override {}
};

// Remembers every kind played, for tests.
class RecordingHaptics : public Haptics {
 public:
  void play(HapticKind kind) override { played.push_back(kind); }
  std::vector<HapticKind> played;
};

}  // namespace platform

// Rumble pulses for each haptic kind, sent on time without a controller attached.
#include <gtest/gtest.h>

#include "desktop/ControllerHaptics.h"

using platform::HapticKind;

namespace {

// One pulse the test looks for; `at` counts clock units from the moment play() is called, not from
// zero.
struct Expected {
  uint64_t at;
  int milliseconds;
  uint16_t intensity;
};

struct Case {
  HapticKind kind;
  std::vector<Expected> pulses;
};

}  // namespace

TEST(ControllerHaptics, EachKindRumblesItsAndroidPulsesAtTheirTimes) {
  // Multiplying by 257 takes 255 exactly to 65535, so 40 becomes 10280 and 120 becomes 30840.
  const std::vector<Case> cases = {
      {HapticKind::Light, {{0, 20, 40 * 257}}},
      {HapticKind::Selection, {{0, 20, 40 * 257}}},
      {HapticKind::Medium, {{0, 40, 120 * 257}}},
      {HapticKind::Heavy, {{0, 80, 65535}}},
      {HapticKind::Warning, {{0, 80, 65535}, {100, 40, 120 * 257}}},
      {HapticKind::Plain, {{0, 400, 65535}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::hapticName(c.kind));
    uint64_t now = 1000;
    // The clock reads `now` by reference, so the polling loop below moves time forward just by
    // raising it; it runs well past the latest pulse, at 1100, so that a surplus one would upset
    // the count.
    desktop::ControllerHaptics haptics([&] { return now; });
    haptics.play(c.kind);
    for (; now < 1600; now += 5) haptics.poll();
    ASSERT_EQ(haptics.sent().size(), c.pulses.size());
    for (size_t i = 0; i < c.pulses.size(); ++i) {
      const auto& got = haptics.sent()[i];
      EXPECT_EQ(got.kind, c.kind);
      EXPECT_EQ(got.at, 1000 + c.pulses[i].at);
      EXPECT_EQ(got.milliseconds, c.pulses[i].milliseconds);
      EXPECT_EQ(got.intensity, c.pulses[i].intensity);
      EXPECT_FALSE(got.rumbled) << "no controller is connected";
    }
  }
}

// Warning's second pulse is due at 100, but Light arrives at 50 and replaces it. No poll() runs
// between the two plays, so Warning's first pulse has to go out without one.
TEST(ControllerHaptics, ANewKindCutsOffTheRestOfThePattern) {
  uint64_t now = 0;
  desktop::ControllerHaptics haptics([&] { return now; });
  haptics.play(HapticKind::Warning);
  now = 50;
  haptics.play(HapticKind::Light);
  for (; now < 500; now += 10) haptics.poll();
  ASSERT_EQ(haptics.sent().size(), 2u);
  EXPECT_EQ(haptics.sent()[0].kind, HapticKind::Warning);
  EXPECT_EQ(haptics.sent()[1].kind, HapticKind::Light);
  EXPECT_EQ(haptics.sent()[1].at, 50u);
}

// The due time itself counts as reached: nothing new at 99, the second pulse at 100.
TEST(ControllerHaptics, APulseWaitsForItsTime) {
  uint64_t now = 0;
  desktop::ControllerHaptics haptics([&] { return now; });
  haptics.play(HapticKind::Warning);
  now = 99;
  haptics.poll();
  EXPECT_EQ(haptics.sent().size(), 1u);
  now = 100;
  haptics.poll();
  EXPECT_EQ(haptics.sent().size(), 2u);
}

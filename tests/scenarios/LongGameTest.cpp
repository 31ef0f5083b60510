/*
 * Starts whole game sessions and reads back which devices and limits they ended up with. The
 * device tests ask the engine's services for the concrete type, once with nothing handed in and
 * once with a recording device passed through the options. The analytics test goes through a
 * helper that rewrites the build settings in a temporary resources folder, starts a session on it
 * and returns the limit the session gave its analytics object.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "session/GameSession.h"
#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/Haptics.h"
#include "support/TempResources.h"

namespace {

// A game that runs for days must not keep what it no longer needs: without sound or rumble
// devices nothing records what was played, and the analytics file is moved aside at the build
// settings' size.

TEST(LongGame, WithoutSoundOrRumbleDevicesTheGameIsSilentAndKeepsNothing) {
  game::SessionOptions options;
  options.resources = WOBBLET_RESOURCES_BUILD;
  game::GameSession session(options);
  auto& services = session.engine().services();
  EXPECT_NE(dynamic_cast<platform::SilentAudio*>(services.get<platform::AudioDevice>()), nullptr);
  EXPECT_NE(dynamic_cast<platform::SilentHaptics*>(services.get<platform::Haptics>()), nullptr);
  ASSERT_TRUE(session.startRound(1));
  for (int i = 0; i < 120; ++i) session.frame(1.f / 60.f);
}

TEST(LongGame, AHandedInRecordingDeviceStaysForTests) {
  game::SessionOptions options;
  options.resources = WOBBLET_RESOURCES_BUILD;
  options.audio = std::make_shared<platform::RecordingAudio>();
  game::GameSession session(options);
  EXPECT_EQ(session.engine().services().get<platform::AudioDevice>(), options.audio.get());
}

// An empty argument erases the Analytics section; anything else must be valid JSON and replaces it
// whole.
std::uintmax_t rotationWith(const std::string& analyticsSection) {
  const testsupport::TempResources resources;
  const testsupport::TempDir data("wobblet-long-game");
  auto settings = nlohmann::json::parse(std::ifstream(resources.root() / "Config/BuildSettings.json"));
  if (analyticsSection.empty())
    settings.erase("Analytics");
  else
    settings["Analytics"] = nlohmann::json::parse(analyticsSection);
  resources.writeJson("Config/BuildSettings", settings);
  game::SessionOptions options;
  options.resources = resources.root();
  // Held here under its concrete type, so the limit can be read once the session's constructor has
  // applied the settings; no frame has to run.
  auto analytics = std::make_shared<platform::FileAnalytics>(data.path() / "analytics.jsonl");
  options.analytics = analytics;
  game::GameSession session(options);
  return analytics->rotateAtBytes();
}

TEST(LongGame, TheAnalyticsFileMovesAsideAtTheBuildSettingsSize) {
  const testsupport::TempResources resources;
  const auto shipped = nlohmann::json::parse(std::ifstream(resources.root() / "Config/BuildSettings.json"));
  EXPECT_EQ(rotationWith(shipped["Analytics"].dump()), shipped["Analytics"]["rotateAtBytes"].get<std::uintmax_t>());
  EXPECT_EQ(rotationWith(R"({"rotateAtBytes": 4096})"), 4096u);
  EXPECT_EQ(rotationWith(""), platform::FileAnalytics::kDefaultRotateAtBytes);
  // Zero, negative, text and fractional sizes all leave the default in place: 2.5 is not cut down
  // to 2.
  for (const char* bad : {R"({"rotateAtBytes": 0})", R"({"rotateAtBytes": -5})", R"({"rotateAtBytes": "big"})",
                          R"({"rotateAtBytes": 2.5})"})
    EXPECT_EQ(rotationWith(bad), platform::FileAnalytics::kDefaultRotateAtBytes) << bad;
}

}  // namespace

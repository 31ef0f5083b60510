/*
 * Feeds small hand-made clips through the channel mixer and checks the sums sample by sample, then
 * loads a real sound file through SDL. The mixer keeps its place in each clip from one mix to the
 * next, so in the first test every expected value depends on all the mixes before it. The second
 * test needs SDL acquired first and compares one file converted to two output formats.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "desktop/SdlSystems.h"
#include "desktop/SoundChannels.h"
#include "support/TempResources.h"

namespace {

using desktop::SoundChannels;
using desktop::SoundSamples;

std::shared_ptr<const SoundSamples> samplesOf(std::vector<Sint16> values) {
  auto s = std::make_shared<SoundSamples>();
  s->bytes.resize(values.size() * sizeof(Sint16));
  // The copy is skipped for an empty clip because data() may then be null, which memcpy does not
  // allow even for zero bytes.
  if (!values.empty()) std::memcpy(s->bytes.data(), values.data(), s->bytes.size());
  return s;
}

std::vector<Sint16> mixed(SoundChannels& channels, int count) {
  std::vector<Sint16> out(static_cast<size_t>(count), 12345);  // whatever was there goes
  channels.mixInto(reinterpret_cast<Uint8*>(out.data()), count * static_cast<int>(sizeof(Sint16)));
  return out;
}

TEST(SoundChannels, ChannelsAreSummedClippedAndAClipPlayedOnceEndsWhileALoopGoesOn) {
  SoundChannels channels(AUDIO_S16SYS);
  channels.resize(3);
  EXPECT_EQ(mixed(channels, 3), (std::vector<Sint16>{0, 0, 0})) << "nothing plays: silence";

  channels.play(0, samplesOf({100, 200, 300}), false);
  channels.play(1, samplesOf({1, 2}), true);
  channels.play(2, samplesOf({30000, 30000}), false);
  // All three channels add up: 100 + 1 + 30000 = 30101, then 200 + 2 + 30000 = 30202.
  EXPECT_EQ(mixed(channels, 2), (std::vector<Sint16>{30101, 30202}));
  EXPECT_FALSE(channels.playing(2)) << "its last sample was mixed";
  // Channel 0 has only its 300 left, and the loop starts over: 300 + 1 = 301, after which the loop
  // alone gives 2, 1, 2.
  EXPECT_EQ(mixed(channels, 4), (std::vector<Sint16>{301, 2, 1, 2}));
  EXPECT_FALSE(channels.playing(0));
  EXPECT_TRUE(channels.playing(1));

  channels.play(0, samplesOf({32000}), false);
  channels.play(2, samplesOf({32000}), false);
  // The loop has played six samples, so it is back at its 1: 32000 + 1 + 32000 = 64001, beyond
  // what Sint16 holds.
  EXPECT_EQ(mixed(channels, 1)[0], 32767) << "a sum past the top is clipped";

  channels.play(1, samplesOf({-7}), false);  // a new clip on a channel replaces its loop
  // The clips on channels 0 and 2 were one sample long and have ended, so only the -7 is heard,
  // then silence.
  EXPECT_EQ(mixed(channels, 2), (std::vector<Sint16>{-7, 0}));
  channels.play(1, samplesOf({5, 5}), true);
  channels.halt(1);
  EXPECT_FALSE(channels.playing(1));
  channels.play(0, samplesOf({5}), true);
  channels.play(2, samplesOf({5}), true);
  // Minus one halts every channel at once.
  channels.halt(-1);
  EXPECT_FALSE(channels.playing(0) || channels.playing(2));
  EXPECT_EQ(mixed(channels, 1)[0], 0);

  // Channels that do not exist and empty clips are ignored.
  channels.play(7, samplesOf({1}), true);
  channels.play(0, samplesOf({}), true);
  EXPECT_FALSE(channels.playing(7) || channels.playing(0));
}

TEST(SoundChannels, AFileIsConvertedToTheOutputOrRefusedWithSdlsReason) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl) << error;
  SDL_AudioSpec mono{};
  mono.freq = 22050;
  mono.format = AUDIO_S16SYS;
  mono.channels = 1;
  const auto file = std::filesystem::path(WOBBLET_RESOURCES_BUILD) / "Audio/PWCore/PWFailSound.wav";
  auto same = desktop::loadSoundFile(file, mono, error);
  ASSERT_TRUE(same) << error;
  SDL_AudioSpec stereo = mono;
  stereo.freq = 44100;
  stereo.channels = 2;
  auto doubled = desktop::loadSoundFile(file, stereo, error);
  ASSERT_TRUE(doubled) << error;
  // Twice the rate and twice the channels: four times the bytes, within a resampler's few frames.
  EXPECT_NEAR(static_cast<double>(doubled->bytes.size()), 4.0 * static_cast<double>(same->bytes.size()), 64.0);
  EXPECT_EQ(doubled->bytes.size() % 4, 0u) << "whole frames only";

  testsupport::TempDir folder;
  std::ofstream(folder.path() / "broken.wav") << "RIFF....WAVEjunk";
  error.clear();
  EXPECT_FALSE(desktop::loadSoundFile(folder.path() / "broken.wav", mono, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

/*
 * Checks that the silent audio device still hands out clips and players that remember their clip
 * and loop flag, yet never count as playing, even after 1000 calls to play().
 */
#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/Haptics.h"

namespace {

TEST(SilentAudio, LoadsEveryClipAndPlaysNothing) {
  platform::SilentAudio audio;
  auto clip = audio.loadClip("Audio/PWCore/PWGameSound");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->path, "Audio/PWCore/PWGameSound");
  auto player = audio.createPlayer();
  player->setClip(clip);
  player->setLoop(true);
  for (int i = 0; i < 1000; ++i) player->play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->clip(), clip);
  EXPECT_TRUE(player->loop());
  player->stop();
  EXPECT_FALSE(player->isPlaying());
}

}  // namespace

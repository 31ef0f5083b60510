// The game binary drawn off-screen: home from the first round, then the menu's tutorial
// button, whose clip plays to its end in the written frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/FfmpegClip.h"
#include "support/TempResources.h"

namespace {

constexpr int kFps = 60;
constexpr int kEvery = 30;  // a frame written every half second

std::string frameName(int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", frame);
  return name;
}

// FFmpeg reads a PNG as a clip of one picture.
std::shared_ptr<platform::VideoFrame> readPicture(const std::string& file) {
  platform::FfmpegClip picture(file);
  return picture.next();
}

std::vector<std::shared_ptr<platform::VideoFrame>> everyPictureOf(const std::string& file) {
  platform::FfmpegClip clip(file);
  std::vector<std::shared_ptr<platform::VideoFrame>> pictures;
  while (auto p = clip.next()) pictures.push_back(p);
  return pictures;
}

// Mean difference per colour channel over every fourth pixel of every fourth row, leaving
// out the top-right corner where the close button sits over the clip.
double meanDifference(const platform::VideoFrame& a, const platform::VideoFrame& b) {
  if (a.width != b.width || a.height != b.height) return std::numeric_limits<double>::infinity();
  double sum = 0;
  long counted = 0;
  for (int y = 0; y < a.height; y += 4)
    for (int x = 0; x < a.width; x += 4) {
      if (x > a.width - 120 && y < 220) continue;
      const uint32_t p = a.pixels[static_cast<size_t>(y) * a.width + x], q = b.pixels[static_cast<size_t>(y) * b.width + x];
      for (int shift : {0, 8, 16}) sum += std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
      counted += 3;
    }
  return sum / static_cast<double>(counted);
}

double closestMatch(const platform::VideoFrame& shot, const std::vector<std::shared_ptr<platform::VideoFrame>>& clip) {
  double best = std::numeric_limits<double>::infinity();
  for (auto& picture : clip) best = std::min(best, meanDifference(shot, *picture));
  return best;
}

}  // namespace

TEST(TutorialClipRun, TheMenusTutorialButtonPlaysTheClipToItsEndInTheWrittenFrames) {
  testsupport::TempDir data, out;
  // Home at 2 s (the round's home button), the tutorial button at 3 s; the 5.6 s clip is over
  // well before 14 s.
  const int frames = 14 * kFps;
  const std::string command = std::string(WOBBLET_BINARY) + " --headless --data-dir " + data.path().string() +
                              " --frames " + std::to_string(frames) + " --screenshot-every " + std::to_string(kEvery) +
                              " --out " + out.path().string() + " --touch 2:70:54 --touch 3:270:672 > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const auto clip = everyPictureOf(std::string(WOBBLET_RESOURCES_BUILD) + "/Videos/PWApp/ATutVid.mp4");
  ASSERT_GT(clip.size(), 100u);
  const auto shot = [&](double seconds) {
    return readPicture((out.path() / frameName(static_cast<int>(seconds * kFps))).string());
  };
  const double kSame = 3.0;  // of 255: the clip's pictures are drawn as decoded

  const auto menu = shot(2.5);
  EXPECT_GT(closestMatch(*menu, clip), 20.0) << "the menu is up before the button is pressed";
  for (double at : {4.0, 5.5, 7.0}) {
    SCOPED_TRACE(at);
    EXPECT_LT(closestMatch(*shot(at), clip), kSame) << "a picture of the clip fills the frame";
  }
  EXPECT_GT(meanDifference(*shot(4.0), *shot(7.0)), 5.0) << "the clip moves on";
  const auto last = shot(14.0);
  EXPECT_LT(meanDifference(*last, *clip.back()), kSame) << "the clip has reached its last picture and stays on it";
}

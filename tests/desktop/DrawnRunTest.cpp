// The game binary drawing frames off-screen.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <sys/wait.h>

#include "engine/store/Store.h"
#include "support/GameBinary.h"
#include "support/TempResources.h"

namespace {
int run(const std::string& args) {
  const int status = std::system((std::string(WOBBLET_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(DrawnRun, WritesEveryKthFrameAsAPngOfTheAskedSize) {
  testsupport::TempDir data, out;
  ASSERT_EQ(run("--headless --data-dir " + data.path().string() + " --level 1 --taps 0.1 --frames 6 --screenshot-every 3 --width 200 --height 320 --out " +
                out.path().string()),
            0);
  for (const char* name : {"frame-00003.png", "frame-00006.png"}) {
    SCOPED_TRACE(name);
    SDL_Surface* s = IMG_Load((out.path() / name).string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 200);
    EXPECT_EQ(s->h, 320);
    SDL_FreeSurface(s);
  }
  EXPECT_FALSE(std::filesystem::exists(out.path() / "frame-00001.png"));
}

TEST(DrawnRun, WithoutADisplayTheWindowedGameSaysSoAndPlaysHeadless) {
  testsupport::TempDir data;
  const auto [exitCode, out] = testsupport::runGame("--data-dir " + data.path().string() + " --level 1 --taps 0.5,1.5,2.5",
                                                    "env -u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_EQ(exitCode, 0) << out;
  EXPECT_EQ(out.rfind("wobblet: no display", 0), 0u) << out;
  EXPECT_NE(out.find("pass at"), std::string::npos) << out;
}

TEST(DrawnRun, ScriptedTouchesAndADragPickALevelOnTheWheel) {
  testsupport::TempDir data, out;
  {
    auto store = engine::Store::open(data.path() / "settings.db", [](const std::string&) {});
    store->setInt("score", 9);
    store->setInt("egg_counter", 5);
    store->save();
  }
  // Home at 1.5 s, LEVELS at 4 s, a finger up the wheel by 150 pixels (300 canvas units: two
  // and a half rows) at 5 s, lifted while still moving so the wheel coasts on a row, CLOSE at 7 s.
  ASSERT_EQ(run("--headless --data-dir " + data.path().string() + " --frames 480 --out " + out.path().string() +
                " --touch 1.5:70:55 --touch 4:457:825 --drag 5:270:500:270:350:0.5 --touch 7:372:750"),
            0);
  auto store = engine::Store::open(data.path() / "settings.db", [](const std::string&) {});
  EXPECT_EQ(store->getInt("replayScore"), 4);
  EXPECT_NE(run("--headless --drag 1:2:3"), 0) << "a drag needs all six numbers";
}

TEST(DrawnRun, TapsFromTheLaunchPlayTheFirstRoundPastItsTutorialOverlay) {
  testsupport::TempDir data, out;
  // A new player: the first round opens under the tutorial overlay, which the script closes.
  ASSERT_EQ(run("--headless --data-dir " + data.path().string() + " --frames 600 --taps 0.5,1.5,2.5 --out " +
                out.path().string()),
            0);
  auto store = engine::Store::open(data.path() / "settings.db", [](const std::string&) {});
  EXPECT_EQ(store->getInt("egg_counter"), 3) << "every scripted tap sent a bit";
  EXPECT_EQ(store->getInt("score"), 2) << "level 1 passed";
}

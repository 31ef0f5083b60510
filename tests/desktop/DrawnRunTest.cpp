// The game binary drawing frames off-screen.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <sys/wait.h>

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
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(WOBBLET_BINARY) + " --data-dir " +
                              data.path().string() + " --level 1 --taps 0.5,1.5,2.5 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out.rfind("wobblet: no display", 0), 0u) << out;
  EXPECT_NE(out.find("pass at"), std::string::npos) << out;
}

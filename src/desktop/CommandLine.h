#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Environment.h"

namespace desktop {

struct Options {
  bool headless = false;
  std::filesystem::path dataDir;
  std::string resources;
  bool log = false;
  bool debug = false;
  bool printSettings = false;
  int level = 0;             // 0: the stored progress
  std::vector<double> taps;  // seconds after the round starts
  float fps = 60.f;
  float maxSeconds = 60.f;

  // --- drawing
  int width = 540;    // window or off-screen picture, in pixels
  int height = 960;
  int frames = 0;     // > 0: draw this many frames off-screen instead of playing
  int screenshotEvery = 0;
  std::filesystem::path out = "frames";
  bool noVsync = false;
  bool printFps = false;
  bool exitAfterFirstFrame = false;
  bool fullRepaint = false;      // paint every frame whole, not only what changed
  bool printFirstFrame = false;  // say when the first round frame is on screen

  // --- played by the game flow
  platform::Platform platform = platform::Platform::Android;
  struct ScriptedTouch {
    float at;  // seconds after the first frame
    float x, y;  // pixels from the top-left corner, as the picture shows them
  };
  std::vector<ScriptedTouch> touches;  // off-screen runs only
  struct ScriptedDrag {
    float at, seconds;  // the finger goes down at `at` and lifts `seconds` later
    float x1, y1, x2, y2;
  };
  std::vector<ScriptedDrag> drags;  // off-screen runs only
  bool autoplay = false;
  int rounds = 0;  // 0: no limit
  std::string configUrl;  // the remote configuration's address; empty: the build settings'
};

// Parses the switches; nullopt with exitCode set when the program should stop: 0 after the
// help, kBadSwitches after one line on `errors` saying which switch is wrong and why.
std::optional<Options> parseCommandLine(int argc, char** argv, int& exitCode);
std::optional<Options> parseCommandLine(int argc, char** argv, int& exitCode, std::ostream& errors);
constexpr int kBadSwitches = 2;
// $XDG_DATA_HOME/wobblet, or ~/.local/share/wobblet.
std::filesystem::path defaultDataDir();

}  // namespace desktop

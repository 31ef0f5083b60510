#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
  bool headless = false;
  std::filesystem::path dataDir;
  std::string resources;
  bool log = false;
  bool debug = false;
  bool printSettings = false;
  int level = 0;             // 0: the stored progress
  std::vector<float> taps;   // seconds after the round starts
  float fps = 60.f;
  float maxSeconds = 60.f;
};

// Parses the switches; nullopt with exitCode set when the program should stop (help, error).
std::optional<Options> parseCommandLine(int argc, char** argv, int& exitCode);
// $XDG_DATA_HOME/wobblet, or ~/.local/share/wobblet.
std::filesystem::path defaultDataDir();

}  // namespace desktop

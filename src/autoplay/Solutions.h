#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace autoplay {

// A tap schedule that passes a level, with how much each tap may drift (the other taps
// held) and still pass. Times are seconds after the round's first frame.
struct LevelSolution {
  int level = 0;
  int bits = 0;
  std::vector<double> taps;
  std::vector<std::array<double, 2>> windows;  // per tap: earliest and latest passing time
  double narrowestWindow = 0.0;                // seconds
  double closestGap = 0.0;                     // seconds between the two closest taps
};

using Solutions = std::map<int, LevelSolution>;

// Fills the narrowest window and the closest gap from the taps and windows.
void summarise(LevelSolution& solution);

std::string solutionsText(const Solutions& solutions);
Solutions parseSolutions(const std::string& text);
Solutions loadSolutions(const std::filesystem::path& file);
void saveSolutions(const Solutions& solutions, const std::filesystem::path& file);

}  // namespace autoplay

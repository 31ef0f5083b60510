#pragma once
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace leveldesign {

// One level of the table: the round's parameters as a designer thinks of them.
struct LevelRow {
  int level = 0;
  int bits = 0;            // bits waiting in the queue
  double radius = 0.0;     // ring radius
  double speed = 0.0;      // spin speed, degrees per second
  bool goLeft = false;     // the ring's turning direction at the start
  bool dirChange = false;  // every arrival turns the ring round
  std::optional<double> speedChange;  // every arrival swaps the speed between `speed` and this
  std::vector<double> ringBits;       // bits on the ring from the start, degrees ahead of the entry
  int line = 0;                       // where the row stands in its table
};

// A table that cannot be read; the message names the table and the line.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Rings outside this range do not fit the camera.
inline constexpr double kMinRadius = 1.0;
inline constexpr double kMaxRadius = 1.8;
// Two bits closer than this (centre to centre) touch.
inline constexpr double kBitWidth = 0.15;

std::vector<LevelRow> parseLevelTable(std::istream& in, const std::string& tableName);
std::vector<LevelRow> readLevelTable(const std::string& file);

}  // namespace leveldesign

/*
 * Keeps the tap schedules of solved levels as JSON text and works out how tight each schedule is.
 * Saving goes through solutionsText() and toJson(), loading through parseSolutions() and
 * fromJson(), so the keys in those two converters must stay the same. The map is ordered by level,
 * which gives the written rows a fixed order.
 */
#include "autoplay/Solutions.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace autoplay {

using nlohmann::json;

namespace {

// Times are kept to the millisecond, so the file reads cleanly and regenerates identically.
double ms(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

json toJson(const LevelSolution& s) {
  json taps = json::array();
  for (double t : s.taps) taps.push_back(ms(t));
  json windows = json::array();
  for (const auto& w : s.windows) windows.push_back({ms(w[0]), ms(w[1])});
  return {{"level", s.level},
          {"bits", s.bits},
          {"taps", taps},
          {"windows", windows},
          {"narrowestWindow", ms(s.narrowestWindow)},
          {"closestGap", ms(s.closestGap)}};
}

// at() throws on a missing key, so an incomplete entry is refused rather than filled with
// defaults.
LevelSolution fromJson(const json& j) {
  LevelSolution s;
  s.level = j.at("level").get<int>();
  s.bits = j.at("bits").get<int>();
  s.taps = j.at("taps").get<std::vector<double>>();
  for (const json& w : j.at("windows")) s.windows.push_back({w.at(0).get<double>(), w.at(1).get<double>()});
  s.narrowestWindow = j.at("narrowestWindow").get<double>();
  s.closestGap = j.at("closestGap").get<double>();
  return s;
}

}  // namespace

// Taps must be in ascending order, or a gap comes out negative. Taps at 0.5, 1.2 and 1.6 give a
// closest gap of 0.4. Without windows, or with fewer than two taps, the result stays 0: an
// infinity would be dumped as null, which fromJson() cannot read back as a number.
void summarise(LevelSolution& s) {
  s.narrowestWindow = 0.0;
  if (!s.windows.empty()) {
    s.narrowestWindow = std::numeric_limits<double>::infinity();
    for (const auto& w : s.windows) s.narrowestWindow = std::min(s.narrowestWindow, w[1] - w[0]);
  }
  s.closestGap = 0.0;
  if (s.taps.size() > 1) {
    s.closestGap = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < s.taps.size(); ++i) s.closestGap = std::min(s.closestGap, s.taps[i] - s.taps[i - 1]);
  }
}

std::string solutionsText(const Solutions& solutions) {
  json levels = json::array();
  for (const auto& [level, s] : solutions) levels.push_back(toJson(s));
  // One level per line keeps the file short and its diffs readable.
  std::ostringstream out;
  out << "{\n  \"fps\": 60,\n  \"levels\": [\n";
  // The last row gets no comma, since JSON allows none before the closing bracket.
  for (size_t i = 0; i < levels.size(); ++i) out << "    " << levels[i].dump() << (i + 1 < levels.size() ? ",\n" : "\n");
  out << "  ]\n}\n";
  return out.str();
}

Solutions parseSolutions(const std::string& text) {
  Solutions solutions;
  const json root = json::parse(text);
  for (const json& level : root.at("levels")) {
    LevelSolution s = fromJson(level);
    // If a level appears twice, the later entry replaces the earlier one.
    solutions[s.level] = std::move(s);
  }
  return solutions;
}

Solutions loadSolutions(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  // Malformed text and missing or mistyped keys all throw a json::exception; it is rethrown with
  // the file's name in front.
  try {
    return parseSolutions(text.str());
  } catch (const json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

void saveSolutions(const Solutions& solutions, const std::filesystem::path& file) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << solutionsText(solutions);
  if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace autoplay

/*
 * Builds one JSON document per table row and writes each to its own file. levelTemplate puts the
 * controller on the root and the ring, the queue marker, a Bits holder and the placed bits below
 * it as children. The "ref" strings in the controller name the "id" strings of the ring and the
 * queue marker, so they must change together. Positions, radii and speeds pass through number,
 * which fixes how they are rounded.
 */
#include "levels/LevelTemplate.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace leveldesign {

using nlohmann::json;

namespace {

constexpr double kRingHeight = 2.25;
// The queue's head waits this far beyond the entry point, on the far side from the centre.
constexpr double kQueueGap = 0.5;

// Whole numbers stay whole and the rest keep four decimals, so the files read cleanly and
// regenerate byte for byte.
json number(double value) {
  // 0.70710678 becomes 0.7071, and 3.00001 becomes the integer 3. A tiny negative left over from
  // sin or cos rounds to minus zero, which the integer cast turns into a plain 0.
  const double rounded = std::round(value * 1e4) / 1e4;
  // The bound keeps the cast well inside the range of long long; larger whole values stay floating
  // point.
  if (rounded == std::trunc(rounded) && std::abs(rounded) < 1e9) return static_cast<long long>(rounded);
  return rounded;
}

json vec(double x, double y, double z) { return json::array({number(x), number(y), number(z)}); }

// With 90 degrees ahead, a row that goes left gets 270 and another row gets 90. The outer fmod
// turns the 360 that 0 would give back into 0. The name uses the angle before mirroring.
json ringBit(const LevelRow& row, double aheadDegrees) {
  // Angles run in the ring's starting direction; a ring turning left turns the other way round.
  const double degrees = row.goLeft ? std::fmod(360.0 - aheadDegrees, 360.0) : aheadDegrees;
  const double a = degrees * std::numbers::pi / 180.0;
  // A braced list whose elements are all pairs starting with a string becomes a JSON object, not
  // an array.
  json orbit = {{"RotateEnabled", true},
                {"axis", vec(0, 1, 0)},
                {"radius", number(row.radius)},
                {"rotationSpeed", number(row.speed)},
                {"GoLeft", row.goLeft}};
  // Zero degrees lies on the negative z side, where the queue marker also stands. With radius 2,
  // an angle of 90 gives x = -2 and z = 0.
  return {{"template", "PW/PWCore/Bit_Fab"},
          {"name", "RingBit" + std::to_string(static_cast<int>(std::lround(aheadDegrees)))},
          {"position", vec(-std::sin(a) * row.radius, kRingHeight, -std::cos(a) * row.radius)},
          {"rotation", vec(-90, degrees, 0)},
          {"set", {{"RotateAroundCirc", orbit}}}};
}

json roundController(const LevelRow& row) {
  // A row without a speed change writes false and the value 0, so both keys are present in every
  // template.
  return {{"type", "BitHelper"},
          {"bitsInQueue", row.bits},
          {"bitRadius", number(row.radius)},
          {"bitSpinSpeed", number(row.speed)},
          {"GoLeft", row.goLeft},
          {"DirChangeOnTap", row.dirChange},
          {"SpeedChangeOnTap", row.speedChange.has_value()},
          {"SpeedChangeOnTapValue", number(row.speedChange.value_or(0.0))},
          {"queueStartObj", {{"ref", "queueStart"}}},
          {"target", {{"ref", "centre"}}},
          {"BaseColor", "PW/Materials/BarBase"},
          {"FailColor", "PW/Materials/BarFail"},
          {"PassColor", "PW/Materials/BarPass"}};
}

json ring(const LevelRow& row) {
  json mesh = {{"type", "MeshRenderer"},
               {"shape", "ring"},
               {"size", vec(row.radius, 0.03, row.radius)},
               {"material", "PW/Materials/Ring"}};
  // json::array spells out the one-element list, because plain braces around a single json value
  // can be taken as a copy of that value.
  return {{"id", "centre"},
          {"name", "CircCentre"},
          {"tag", "CircCentreRef"},
          {"position", vec(0, kRingHeight, 0)},
          {"components", json::array({mesh})}};
}

}  // namespace

json levelTemplate(const LevelRow& row) {
  json children = json::array();
  children.push_back(ring(row));
  // With radius 2 the marker stands at z = -2.5.
  children.push_back({{"id", "queueStart"}, {"name", "QueueStart"}, {"position", vec(0, kRingHeight, -row.radius - kQueueGap)}});
  children.push_back({{"name", "Bits"}, {"tag", "Bits"}});
  for (double angle : row.ringBits) children.push_back(ringBit(row, angle));
  return {{"name", "PWBITSL" + std::to_string(row.level)},
          {"components", json::array({roundController(row)})},
          {"children", children}};
}

// nlohmann::json keeps object keys sorted, so the order in which the builders list them does not
// show in the text.
std::string templateText(const LevelRow& row) { return levelTemplate(row).dump(2) + "\n"; }

std::string templateFileName(int level) { return "PWBITSL" + std::to_string(level) + ".json"; }

void writeLevelTemplates(const std::vector<LevelRow>& rows, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (const LevelRow& row : rows) {
    const auto file = folder / templateFileName(row.level);
    // Binary mode stops the platform from translating line ends, so the bytes are the same
    // everywhere.
    std::ofstream out(file, std::ios::binary);
    out << templateText(row);
    // This also catches a file that could not be opened, since writing to such a stream fails. The
    // exception ends the loop and leaves the files of earlier rows in place.
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
  }
}

}  // namespace leveldesign

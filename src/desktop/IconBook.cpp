/*
 * Turns glyphs described in JSON into square alpha masks. The first call of layer() loads the
 * book: parse() checks every shape's values, and the glyphs are kept by name. For a size that has
 * no kept mask, rasterise() asks filledAt() about points in the 100 x 100 box, and filledAt() goes
 * through the glyph's shapes in order, each answering through covers(). A book that cannot be read
 * or parsed leaves no glyphs, so layer() then gives nullptr and drawing goes on without icons.
 */
#include "desktop/IconBook.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace desktop {

namespace {

constexpr int kIconSamplesAcross = 4;  // per pixel, in each direction

float iconLength(float x, float y) { return std::sqrt(x * x + y * y); }

// Finds the nearest point of the segment by projecting p on it, with t held to 0..1 so that beyond
// an end the distance is to that end; this gives lines their round ends. A segment of no length
// takes t = 0, which avoids dividing by zero and makes the line a dot.
float iconSegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float lengthSquared = dx * dx + dy * dy;
  const float t = lengthSquared > 0.f ? std::clamp(((px - ax) * dx + (py - ay) * dy) / lengthSquared, 0.f, 1.f) : 0.f;
  return iconLength(px - (ax + t * dx), py - (ay + t * dy));
}

// Counts the edges crossed by a ray going right from the point: an odd number means inside. j
// starts at the last corner, so the outline closes by itself. Since one end must be above y and
// the other not, level edges are skipped, the division never has a zero divisor, and a corner
// shared by two edges is not counted wrongly.
bool iconInPolygon(const std::vector<float>& v, float x, float y) {
  bool inside = false;
  const size_t n = v.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// The point is compared with the nearest point of the box shrunk by r on each side, so only the
// corners are rounded. The radius is held to half the shorter side: a 20 x 10 box at 0, 0 with
// round 8 uses r = 5, and the point (1, 1) is left out, being about 5.66 from (5, 5).
bool iconInRoundedBox(const std::vector<float>& v, float round, float x, float y) {
  const float r = std::clamp(round, 0.f, std::min(v[2], v[3]) * 0.5f);
  if (x < v[0] || y < v[1] || x > v[0] + v[2] || y > v[1] + v[3]) return false;
  const float cx = std::clamp(x, v[0] + r, v[0] + v[2] - r), cy = std::clamp(y, v[1] + r, v[1] + v[3] - r);
  return iconLength(x - cx, y - cy) <= r;
}

// Degrees clockwise from the right, as y grows downwards.
bool iconInArc(const std::vector<float>& v, float x, float y) {
  const float d = iconLength(x - v[0], y - v[1]);
  if (std::abs(d - v[2]) > v[3] * 0.5f) return false;
  // atan2 gives -180 to 180, so the end and the angle are both turned forward until they are not
  // below the start. For an arc from 300 to 60 the end becomes 420: a point at 10 degrees becomes
  // 370 and is in, one at 90 becomes 450 and is out.
  float angle = std::atan2(y - v[1], x - v[0]) * 180.f / std::numbers::pi_v<float>;
  float from = v[4], to = v[5];
  while (to < from) to += 360.f;
  while (angle < from) angle += 360.f;
  return angle <= to;
}

IconShape iconShapeFrom(const nlohmann::json& j) {
  // Each kind's key with the number of values it takes; for a polygon it is the least number,
  // three corners. The order matters when an object has more than one of these keys: the first in
  // this table decides.
  static const std::vector<std::pair<const char*, std::pair<IconShape::Kind, size_t>>> kinds{
      {"circle", {IconShape::Kind::Circle, 3}}, {"ring", {IconShape::Kind::Ring, 4}},
      {"box", {IconShape::Kind::Box, 4}},       {"polygon", {IconShape::Kind::Polygon, 6}},
      {"line", {IconShape::Kind::Line, 4}},     {"arc", {IconShape::Kind::Arc, 6}}};
  if (!j.is_object()) throw std::runtime_error("a shape is not an object");
  for (const auto& [key, kind] : kinds) {
    if (!j.contains(key)) continue;
    IconShape s;
    s.kind = kind.first;
    s.values = j.at(key).get<std::vector<float>>();
    const bool sized = kind.first == IconShape::Kind::Polygon ? s.values.size() >= 6 && s.values.size() % 2 == 0
                                                              : s.values.size() == kind.second;
    // The count is checked here because covers() indexes the values without looking at their size.
    // parse() puts the glyph's name before the message.
    if (!sized) throw std::runtime_error(std::string("a ") + key + " has the wrong number of values");
    s.round = j.value("round", 0.f);
    s.width = j.value("width", 4.f);
    s.cut = j.value("cut", false);
    return s;
  }
  throw std::runtime_error("a shape of no known kind");
}

}  // namespace

// Needs as many values as its kind takes, which iconShapeFrom() makes sure of; a shape built by
// hand must keep to the same counts.
bool IconShape::covers(float x, float y) const {
  const auto& v = values;
  switch (kind) {
    case Kind::Circle: return iconLength(x - v[0], y - v[1]) <= v[2];
    case Kind::Ring: return std::abs(iconLength(x - v[0], y - v[1]) - v[2]) <= v[3] * 0.5f;
    case Kind::Box: return iconInRoundedBox(v, round, x, y);
    case Kind::Polygon: return iconInPolygon(v, x, y);
    case Kind::Line: return iconSegmentDistance(x, y, v[0], v[1], v[2], v[3]) <= width * 0.5f;
    case Kind::Arc: return iconInArc(v, x, y);
  }
  return false;
}

// One bad shape fails the whole book, with nothing returned. A glyph with an empty list gets no
// entry, as entries are made when a shape is added.
std::map<std::string, std::vector<IconShape>> IconBook::parse(const std::string& text) {
  std::map<std::string, std::vector<IconShape>> glyphs;
  try {
    const auto doc = nlohmann::json::parse(text);
    if (!doc.is_object() || !doc.contains("glyphs") || !doc["glyphs"].is_object())
      throw std::runtime_error("no \"glyphs\" object");
    for (const auto& [name, shapes] : doc["glyphs"].items()) {
      if (!shapes.is_array()) throw std::runtime_error("glyph \"" + name + "\" is not a list of shapes");
      for (const auto& shape : shapes) {
        try {
          glyphs[name].push_back(iconShapeFrom(shape));
        } catch (const std::exception& e) {
          throw std::runtime_error("glyph \"" + name + "\": " + e.what());
        }
      }
    }
  } catch (const nlohmann::json::exception& e) {
    // The JSON library's exceptions are not std::runtime_error, so they are thrown again as the
    // type callers are promised.
    throw std::runtime_error(e.what());
  }
  return glyphs;
}

bool IconBook::filledAt(const std::vector<IconShape>& shapes, float x, float y) {
  bool filled = false;
  // A shape is tested only if it could change the answer: a filling one while the point is empty,
  // a cut one while it is filled. A point in a disc, then in a cut circle, then in a line goes
  // filled, empty, filled, so the order in the file counts.
  for (const IconShape& s : shapes)
    if (s.cut == filled && s.covers(x, y)) filled = !s.cut;
  return filled;
}

// A pixel whose four corners agree is taken as wholly in or out; only pixels on an edge are
// sampled finely, which keeps a new size quick to make.
AlphaMask IconBook::rasterise(const std::vector<IconShape>& shapes, int pixels) {
  AlphaMask mask{pixels, pixels, std::vector<Uint8>(static_cast<size_t>(pixels) * static_cast<size_t>(pixels))};
  const float unit = 100.f / static_cast<float>(pixels);  // box units per pixel
  // Neighbouring pixels share corners, so a row of 24 pixels needs 25, and each corner is worked
  // out once.
  const size_t across = static_cast<size_t>(pixels) + 1;
  std::vector<Uint8> corner(across * across);
  for (size_t y = 0; y < across; ++y)
    for (size_t x = 0; x < across; ++x)
      corner[y * across + x] = filledAt(shapes, static_cast<float>(x) * unit, static_cast<float>(y) * unit);
  for (int py = 0; py < pixels; ++py)
    for (int px = 0; px < pixels; ++px) {
      const size_t c = static_cast<size_t>(py) * across + static_cast<size_t>(px);
      const int corners = corner[c] + corner[c + 1] + corner[c + across] + corner[c + across + 1];
      int covered = corners == 4 ? 255 : 0;
      // The centre must agree with the corners too; otherwise a small dot or hole lying between
      // the four corners would be lost. A corner count of 1 to 3 already means an edge, and the
      // centre is then not asked.
      if (corners % 4 != 0 || filledAt(shapes, (static_cast<float>(px) + 0.5f) * unit, (static_cast<float>(py) + 0.5f) * unit) != (corners == 4)) {
        int hits = 0;
        for (int sy = 0; sy < kIconSamplesAcross; ++sy)
          for (int sx = 0; sx < kIconSamplesAcross; ++sx)
            hits += filledAt(shapes, (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kIconSamplesAcross) * unit,
                             (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kIconSamplesAcross) * unit);
        // All 16 samples in give 255, and 8 give 127, as the division rounds down.
        covered = hits * 255 / (kIconSamplesAcross * kIconSamplesAcross);
      }
      mask.coverage[static_cast<size_t>(py) * static_cast<size_t>(pixels) + static_cast<size_t>(px)] = static_cast<Uint8>(covered);
    }
  return mask;
}

void IconBook::load() {
  // Set before reading, so that a book that fails is reported once and not read again at each icon
  // drawn.
  loaded_ = true;
  std::ifstream in(file_);
  if (!in) {
    std::cerr << "Icons - " << file_.string() << ": cannot be read; icons are left out\n";
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    // parse() finishes before the first glyph is stored, so an error leaves the book empty rather
    // than half filled.
    for (auto& [name, shapes] : parse(text.str())) glyphs_.emplace(name, std::move(shapes));
  } catch (const std::exception& e) {
    std::cerr << "Icons - " << file_.string() << ": " << e.what() << "; icons are left out\n";
  }
}

SharedMask IconBook::layer(std::string_view glyph, int pixels) {
  if (!loaded_) load();
  // Sizes outside 1 to 4096 get no mask, which also keeps rasterise() from dividing by zero or
  // asking for a huge buffer.
  if (pixels <= 0 || pixels > 4096) return nullptr;
  return masks_.get(std::tuple<std::string_view, int>{glyph, pixels}, [&]() -> SharedMask {
    auto shapes = glyphs_.find(glyph);
    return shapes == glyphs_.end() ? nullptr : MaskLayer::make(rasterise(shapes->second, pixels));
  });
}

}  // namespace desktop

#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "desktop/LayerCache.h"
#include "desktop/MaskLayer.h"
#include "desktop/Rasteriser.h"

namespace desktop {

// One filled piece of a glyph, in a 100 x 100 box with y downwards. A cut piece clears what
// the pieces before it filled (a gear's hole, an envelope's fold).
struct IconShape {
  enum class Kind { Circle, Ring, Box, Polygon, Line, Arc };
  Kind kind = Kind::Circle;
  std::vector<float> values;  // circle: cx cy r; ring: cx cy r width; box: x y w h;
                              // polygon: x y pairs; line: x1 y1 x2 y2; arc: cx cy r width from to
  float round = 0.f;          // a box's corner radius
  float width = 0.f;          // a line's thickness (round ends)
  bool cut = false;
  bool covers(float x, float y) const;
};

// The game's icons as vector shapes, read once from a data file of glyphs and turned into
// smooth coverage masks (four by four samples a pixel) for each size they are drawn at.
class IconBook {
 public:
  explicit IconBook(std::filesystem::path file) : file_(std::move(file)) {}

  // The glyph's coverage in a square of `pixels`, made once for each size and kept while it
  // is drawn; nullptr for a glyph the book lacks.
  SharedMask layer(std::string_view glyph, int pixels);
  size_t masksMade() const { return masks_.made(); }
  // Reads a book from JSON text; throws std::runtime_error naming what is wrong.
  static std::map<std::string, std::vector<IconShape>> parse(const std::string& text);
  static AlphaMask rasterise(const std::vector<IconShape>& shapes, int pixels);
  static bool filledAt(const std::vector<IconShape>& shapes, float x, float y);

 private:
  void load();

  std::filesystem::path file_;
  bool loaded_ = false;
  std::map<std::string, std::vector<IconShape>, std::less<>> glyphs_;
  // Sizes change with the window; the ones not drawn for longest are dropped.
  LayerCache<std::tuple<std::string, int>, MaskLayer> masks_{256};
};

}  // namespace desktop

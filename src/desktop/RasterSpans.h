#pragma once
#include <SDL.h>

#include <cstdint>

#include "desktop/PixelLayout.h"

namespace desktop::raster {

struct SnappedCorner {
  int32_t x, y;  // sixteenths of a pixel
  SDL_Color colour;
};

// A run of one colour, blended with a 0..256 weight.
void fillRow(Uint32* row, int count, Uint32 packed, Uint32 weight);

// Colours a triangle's rows: one flat colour when the corners agree; otherwise each channel
// follows the plane through the corners' colours, kept within 0..255 at both ends of a row.
class SpanPainter {
 public:
  SpanPainter(const PixelLayout& layout, const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c);
  // Pixels lo..hi (both included) of row y.
  void paint(Uint32* row, int y, int lo, int hi) const;

 private:
  void paintShaded(Uint32* row, int y, int lo, int hi) const;

  const PixelLayout& layout_;
  bool flat_, opaque_;
  Uint32 packed_, weight_;
  float originX_, originY_;
  float origin_[4], perX_[4], perY_[4];
};

}  // namespace desktop::raster

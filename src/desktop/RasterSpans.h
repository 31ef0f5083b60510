#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "desktop/PixelLayout.h"

namespace desktop::raster {

struct SnappedCorner {
  int32_t x, y;  // sixteenths of a pixel
  SDL_Color colour;
};

// A run of one colour, blended with a 0..256 weight.
// Sixteen bytes a store: the compiler leaves a plain fill loop at one pixel a store.
inline void fillPixels(Uint32* out, size_t count, Uint32 packed) {
  size_t i = 0;
  if (count >= 8) {
    const Uint32 block[4] = {packed, packed, packed, packed};
    for (; i + 4 <= count; i += 4) std::memcpy(out + i, block, sizeof block);
  }
  for (; i < count; ++i) out[i] = packed;
}

inline void fillRow(Uint32* row, int count, Uint32 packed, Uint32 weight) {
  if (weight >= 256) {
    fillPixels(row, static_cast<size_t>(count), packed);
    return;
  }
  for (int i = 0; i < count; ++i) row[i] = blendPixel(row[i], packed, weight);
}

// Four channels side by side, worked on at once.
using ChannelLanes = float __attribute__((vector_size(16)));
using FixedLanes = int32_t __attribute__((vector_size(16)));

// Colours a triangle's rows: one flat colour when the corners agree; otherwise each channel
// follows the plane through the corners' colours, kept within 0..255 at both ends of a row.
class SpanPainter {
 public:
  SpanPainter(const PixelLayout& layout, const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c);
  // Pixels lo..hi (both included) of row y.
  void paint(Uint32* row, int y, int lo, int hi) const {
    if (flat_) fillRow(row + lo, hi - lo + 1, packed_, weight_);
    else paintShaded(row, y, lo, hi);
  }

 private:
  void paintShaded(Uint32* row, int y, int lo, int hi) const;

  const PixelLayout& layout_;
  bool flat_, opaque_;
  Uint32 packed_, weight_;
  float originX_, originY_;
  ChannelLanes origin_, perX_, perY_;  // red, green, blue, alpha
};

}  // namespace desktop::raster

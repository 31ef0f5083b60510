#pragma once
#include <cmath>
#include <cstdint>

namespace desktop::raster {

// Positions are snapped to sixteenths of a pixel; pixel x's centre is at 16x + 8.
constexpr int32_t kSubpixels = 16;
constexpr int32_t kHalfPixel = kSubpixels / 2;

inline int32_t snap(float pixels) { return static_cast<int32_t>(std::lround(pixels * static_cast<float>(kSubpixels))); }

// Division rounding down, for a positive divisor.
inline int64_t floorDiv(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}
inline int64_t ceilDiv(int64_t n, int64_t d) { return -floorDiv(-n, d); }

// The first pixel whose centre is at or after a snapped position.
inline int64_t firstCentreFrom(int64_t snapped) { return ceilDiv(snapped - kHalfPixel, kSubpixels); }

}  // namespace desktop::raster

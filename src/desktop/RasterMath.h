#pragma once
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

namespace desktop::raster {

// Positions are snapped to sixteenths of a pixel; pixel x's centre is at 16x + 8.
constexpr int32_t kSubpixels = 16;
constexpr int32_t kHalfPixel = kSubpixels / 2;

// Far beyond any surface, yet clear of overflowing the edge sums.
constexpr float kFarthestPixel = 1 << 20;

// Rounds half away from zero, as lround does, without a call into the maths library.
inline int32_t snap(float pixels) {
  const float clamped = pixels < -kFarthestPixel ? -kFarthestPixel : (pixels > kFarthestPixel ? kFarthestPixel : pixels);
  const float scaled = clamped * static_cast<float>(kSubpixels);
  return static_cast<int32_t>(scaled + (scaled >= 0.f ? 0.5f : -0.5f));
}

// Four positions side by side, worked on at once.
using FourFloats = float __attribute__((vector_size(16)));
using FourInts = int32_t __attribute__((vector_size(16)));

// The sign bit of each lane (a comparison's true lanes), lane 0 lowest, in one instruction.
inline unsigned laneSigns(FourInts lanes) {
  return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(lanes))));
}

// snap() of four positions at once, rounding each exactly as snap() does.
inline FourInts snapFour(FourFloats pixels) {
  const FourFloats farthest = FourFloats{} + kFarthestPixel, nearest = FourFloats{} - kFarthestPixel;
  const FourFloats clamped = pixels < nearest ? nearest : (pixels > farthest ? farthest : pixels);
  const FourFloats scaled = clamped * static_cast<float>(kSubpixels);
  const FourFloats half = scaled >= FourFloats{} ? FourFloats{} + 0.5f : FourFloats{} - 0.5f;
  return __builtin_convertvector(scaled + half, FourInts);
}

// Division rounding down, for a positive divisor.
inline int64_t floorDiv(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}
inline int64_t ceilDiv(int64_t n, int64_t d) { return -floorDiv(-n, d); }

// n = quotient * d + remainder with 0 <= remainder < d, for a positive d, given 1.0 / d: a
// double product (far quicker than a 64-bit integer division) cut towards zero lands within one
// of the quotient for any n the rasteriser meets, and is then made exact, without a branch.
struct QuotientRemainder {
  int64_t quotient, remainder;
};
inline QuotientRemainder divideDown(int64_t n, int64_t d, double inverse) {
  int64_t q = static_cast<int64_t>(static_cast<double>(n) * inverse);
  int64_t r = n - q * d;
  const int64_t under = r < 0;
  q -= under;
  r += d & -under;
  const int64_t over = r >= d;
  q += over;
  r -= d & -over;
  return {q, r};
}
inline QuotientRemainder divideDown(int64_t n, int64_t d) { return divideDown(n, d, 1.0 / static_cast<double>(d)); }

// The first pixel whose centre is at or after a snapped position.
// ceil((snapped - 8) / 16), the shift rounding down for either sign.
inline int64_t firstCentreFrom(int64_t snapped) { return (snapped - kHalfPixel + kSubpixels - 1) >> 4; }
static_assert(kSubpixels == 1 << 4);

}  // namespace desktop::raster

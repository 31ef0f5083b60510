#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "desktop/PixelLayout.h"
#include "desktop/RasterMath.h"

namespace desktop::raster {

struct SnappedCorner {
  int32_t x, y;  // sixteenths of a pixel
  SDL_Color colour;
};

// A run of one colour, blended with a 0..256 weight.
// Sixteen bytes a store, the last store overlapping the one before it, so a run of 5 to 20
// pixels, as most of a frame's are, takes two to five stores and no loop over the leftover.
inline void fillPixels(Uint32* out, size_t count, Uint32 packed) {
  if (count < 4) {
    for (size_t i = 0; i < count; ++i) out[i] = packed;
    return;
  }
  const Uint32 block[4] = {packed, packed, packed, packed};
  for (size_t i = 0; i + 4 < count; i += 4) std::memcpy(out + i, block, sizeof block);
  std::memcpy(out + count - 4, block, sizeof block);
}

// One colour blended over a run two pixels at a time, each byte widened to 16 bits:
// (under * (256 - weight) + over * weight + 128) >> 8, which is what blendPixel works out in
// its lanes, none of which carries into the next.
class OneColourBlend {
 public:
  OneColourBlend() = default;
  OneColourBlend(Uint32 packed, Uint32 weight) : packed_(packed), weight_(weight), keep_(static_cast<uint16_t>(256 - weight)) {
    for (int k = 0; k < 8; ++k) over_[k] = static_cast<uint16_t>(((packed >> (8 * (k % 4))) & 0xFFu) * weight + 128u);
  }
  void over(Uint32* row, int count) const {
    int i = 0;
    for (; i + 2 <= count; i += 2) {
      PairBytes under;
      std::memcpy(&under, row + i, sizeof under);
      const WideBytes mixed = (__builtin_convertvector(under, WideBytes) * keep_ + over_) >> 8;
      const PairBytes out = __builtin_convertvector(mixed, PairBytes);
      std::memcpy(row + i, &out, sizeof out);
    }
    if (i < count) row[i] = blendPixel(row[i], packed_, weight_);
  }

 private:
  using PairBytes = uint8_t __attribute__((vector_size(8)));
  using WideBytes = uint16_t __attribute__((vector_size(16)));
  Uint32 packed_ = 0, weight_ = 0;
  uint16_t keep_ = 256;
  WideBytes over_{};
};

// Four channels side by side, worked on at once.
using ChannelLanes = FourFloats;
using FixedLanes = FourInts;

// Colours a triangle's rows: one flat colour when the corners agree; otherwise each channel
// follows the plane through the corners' colours, kept within 0..255 at both ends of a row.
// Which of the four kinds of run a triangle takes is asked once, so that the loop over its rows
// paints one kind without asking again.
class SpanPainter {
 public:
  SpanPainter(const PixelLayout& layout, const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c);
  bool flat() const { return flat_; }
  bool opaque() const { return opaque_; }
  // Pixels lo..hi (both included) of a row: a flat colour's, opaque or blended, or row y's
  // shading.
  void fillFlat(Uint32* row, int lo, int hi) const { fillPixels(row + lo, static_cast<size_t>(hi - lo + 1), packed_); }
  void blendFlat(Uint32* row, int lo, int hi) const { flatBlend_.over(row + lo, hi - lo + 1); }
  template <bool Blend>
  void paintShaded(Uint32* row, int y, int lo, int hi) const;

 private:
  // The channels beyond 0..255 at either end of a run: kept at the nearest bound there, and
  // stepped evenly between.
  static void keepWithinRange(FixedLanes outside, int steps, ChannelLanes& first, ChannelLanes& last, FixedLanes& step);
  // Four or more opaque pixels from channels at `at`, stepped by `step` a pixel.
  void storeShaded(Uint32* out, int count, FixedLanes at, FixedLanes step) const;

  static constexpr float kFixedOne = 65536.f;  // channels step along a row in 16.16 fixed point

  const PixelLayout& layout_;
  bool flat_, opaque_;
  Uint32 packed_;
  OneColourBlend flatBlend_;  // for a flat colour that is see-through
  float originX_, originY_;
  ChannelLanes origin_, perX_, perY_;  // red, green, blue, alpha
  FixedLanes fixedPerX_;               // perX_ in 16.16, a run's step from pixel to pixel
};

// One channel at four pixels side by side, in the same 16.16 steps as one pixel at a time takes:
// the integer sums are the same whichever way they are added up.
using PixelLanes = uint32_t __attribute__((vector_size(16)));

// {at, at + step, at + 2 step, at + 3 step}, without leaving the vector registers.
inline PixelLanes fourPixels(int32_t at, int32_t step) {
  const PixelLanes a = PixelLanes{} + static_cast<uint32_t>(at), s = PixelLanes{} + static_cast<uint32_t>(step);
  return a + (s & PixelLanes{0, ~0u, 0, ~0u}) + ((s + s) & PixelLanes{0, 0, ~0u, ~0u});
}

inline void SpanPainter::storeShaded(Uint32* out, int count, FixedLanes at, FixedLanes step) const {
  PixelLanes red = fourPixels(at[0], step[0]), green = fourPixels(at[1], step[1]), blue = fourPixels(at[2], step[2]);
  const auto stepsOf = [&](int channel, int pixels) { return static_cast<uint32_t>(step[channel]) * static_cast<uint32_t>(pixels); };
  const PixelLanes redBy4 = PixelLanes{} + stepsOf(0, 4), greenBy4 = PixelLanes{} + stepsOf(1, 4), blueBy4 = PixelLanes{} + stepsOf(2, 4);
  const int redShift = layout_.redShift, greenShift = layout_.greenShift, blueShift = layout_.blueShift;
  const Uint32 opaqueBits = layout_.opaqueBits;
  auto store = [&](Uint32* to) {
    const PixelLanes px = ((red >> 16) << redShift) | ((green >> 16) << greenShift) | ((blue >> 16) << blueShift) | opaqueBits;
    std::memcpy(to, &px, sizeof px);
  };
  int i = 0;
  for (; i + 4 < count; i += 4) {
    store(out + i);
    red += redBy4;
    green += greenBy4;
    blue += blueBy4;
  }
  // The last four pixels, overlapping the four before them where the run is not a multiple of
  // four long: those are written again with the values they already have.
  const int back = i - (count - 4);
  red -= stepsOf(0, back);
  green -= stepsOf(1, back);
  blue -= stepsOf(2, back);
  store(out + count - 4);
}

template <bool Blend>
__attribute__((always_inline)) inline void SpanPainter::paintShaded(Uint32* row, int y, int lo, int hi) const {
  const int steps = hi - lo;
  const float fx = static_cast<float>(lo) + 0.5f - originX_, fy = static_cast<float>(y) + 0.5f - originY_;
  ChannelLanes first = origin_ + perX_ * fx + perY_ * fy;
  ChannelLanes last = first + perX_ * static_cast<float>(steps);
  FixedLanes step = fixedPerX_;
  // Centres just inside an edge can lie a little beyond the corners' range.
  const FixedLanes outside = (first < 0.f) | (first > 255.f) | (last < 0.f) | (last > 255.f);
  uint64_t anyOutside[2];
  std::memcpy(anyOutside, &outside, sizeof anyOutside);
  if (__builtin_expect((anyOutside[0] | anyOutside[1]) != 0, 0)) keepWithinRange(outside, steps, first, last, step);
  const FixedLanes at = __builtin_convertvector((first + 0.5f) * kFixedOne, FixedLanes);
  Uint32* out = row + lo;
  const int count = steps + 1;
  if constexpr (!Blend) {
    if (count >= 4) {
      storeShaded(out, count, at, step);
      return;
    }
  }
  const PixelLayout layout = layout_;  // kept out of memory the stores might reach
  FixedLanes channel = at;
  for (int i = 0; i < count; ++i) {
    const FixedLanes whole = channel >> 16;
    Uint32 px = layout.pack(static_cast<Uint32>(whole[0]), static_cast<Uint32>(whole[1]), static_cast<Uint32>(whole[2]));
    if constexpr (Blend) px = blendPixel(out[i], px, blendWeight(static_cast<Uint32>(whole[3])));
    out[i] = px;
    channel += step;
  }
}

}  // namespace desktop::raster

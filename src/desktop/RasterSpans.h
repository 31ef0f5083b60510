#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <emmintrin.h>

#include "desktop/PixelLayout.h"
#include "desktop/RasterMath.h"

namespace desktop::raster {

struct SnappedCorner {
  int32_t x, y;  // sixteenths of a pixel
  SDL_Color colour;
};

// The least and greatest of a triangle's corners' positions, worked out once for all that asks.
struct CornerBounds {
  int32_t minX, minY, maxX, maxY;
  static CornerBounds of(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c) {
    return {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
  }
};

// A colour's four bytes as one number, to compare colours at once.
inline uint32_t colourBits(const SDL_Color& c) {
  uint32_t bits;
  std::memcpy(&bits, &c, sizeof bits);
  return bits;
}

// A run of one colour, blended with a 0..256 weight.
// Sixteen bytes a store, the last store overlapping the one before it, so a run of 5 to 20
// pixels, as most of a frame's are, takes two to five stores and no loop over the leftover.
// Up to eight pixels, the most of a small triangle's runs, take no loop whose end is guessed.
inline void fillPixels(Uint32* out, size_t count, Uint32 packed) {
  if (count < 4) {  // the first, middle and last pixel: one, two or three different ones
    if (count == 0) return;
    out[0] = packed;
    out[count >> 1] = packed;
    out[count - 1] = packed;
    return;
  }
  const Uint32 block[4] = {packed, packed, packed, packed};
  if (count > 8)
    for (size_t i = 4; i + 4 < count; i += 4) std::memcpy(out + i, block, sizeof block);
  std::memcpy(out, block, sizeof block);
  std::memcpy(out + count - 4, block, sizeof block);
}

// One colour blended over a run two pixels at a time, each byte widened to 16 bits:
// (under * (256 - weight) + over * weight + 128) >> 8, which is what blendPixel works out in
// its lanes, none of which carries into the next.
class OneColourBlend {
 public:
  // Left unset: a painter holds one that only a see-through flat colour sets up and uses.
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
  Uint32 packed_, weight_;
  uint16_t keep_;
  WideBytes over_;
};

// Four channels side by side, worked on at once.
using ChannelLanes = FourFloats;
using FixedLanes = FourInts;
using WideFixedLanes = int64_t __attribute__((vector_size(32)));  // 16.16 with room to step far

// Channels in 16.16, rounded to the nearest whole value once shifted down; anything too far out
// to matter (or not a number) is held at +-2^40, which no stepping across a surface overflows.
// (Handed back through a reference: a 32-byte vector is passed differently with AVX and without.)
inline void wideFixed(ChannelLanes channels, WideFixedLanes& fixed) {
  const ChannelLanes limit = ChannelLanes{} + 1099511627776.f;
  const ChannelLanes held = channels > -limit ? (channels < limit ? channels : limit) : -limit;
  fixed = __builtin_convertvector(held, WideFixedLanes);
}

// One channel at four pixels side by side, in the same 16.16 steps as one pixel at a time takes:
// the integer sums are the same whichever way they are added up.
using PixelLanes = uint32_t __attribute__((vector_size(16)));

// {0, step, 2 step, 3 step} from a step held in every lane, without leaving the vector registers
// (a step stored and read back a lane at a time waits for the store).
inline PixelLanes fourSteps(PixelLanes step) {
  return (step & PixelLanes{0, ~0u, 0, ~0u}) + ((step + step) & PixelLanes{0, 0, ~0u, ~0u});
}

// Four pixels from their channels' whole parts, each within 0..255.
inline PixelLanes packWhole(PixelLanes red, PixelLanes green, PixelLanes blue, const PixelLayout& layout) {
  return (red << layout.redShift) | (green << layout.greenShift) | (blue << layout.blueShift) | layout.opaqueBits;
}

// Four pixels from their channels in 16.16, each held within 0..255 as paintHeldWithinRange
// holds it: a whole part below 0 or above 255 is saturated to 0 or 255 as the lanes are narrowed
// to 16 bits and then to bytes, for any 32-bit channel.
inline PixelLanes packHeldWithinRange(PixelLanes red, PixelLanes green, PixelLanes blue, const PixelLayout& layout) {
  const __m128i zero = _mm_setzero_si128();
  auto whole = [](PixelLanes fixed) { return reinterpret_cast<__m128i>(reinterpret_cast<FourInts&>(fixed) >> 16); };
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(whole(red), whole(green)), _mm_packs_epi32(whole(blue), zero));
  const __m128i redGreen = _mm_unpacklo_epi8(bytes, zero), blueNone = _mm_unpackhi_epi8(bytes, zero);
  const PixelLanes r = reinterpret_cast<PixelLanes>(_mm_unpacklo_epi16(redGreen, zero));
  const PixelLanes g = reinterpret_cast<PixelLanes>(_mm_unpackhi_epi16(redGreen, zero));
  const PixelLanes b = reinterpret_cast<PixelLanes>(_mm_unpacklo_epi16(blueNone, zero));
  return packWhole(r, g, b, layout);
}

// Colours a triangle's rows: one flat colour when the corners agree; otherwise each channel
// follows the plane through the corners' colours, kept within 0..255 pixel by pixel. A row's
// channels are worked out once at a column fixed for the whole triangle and stepped from there
// in whole 16.16 steps, so a pixel's colour depends on the triangle, its row and its column
// only: never on where the drawing area cuts the row, as painting changed tiles does.
// Which of the four kinds of run a triangle takes is asked once, so that the loop over its rows
// paints one kind without asking again.
class SpanPainter {
 public:
  SpanPainter(const PixelLayout& layout, const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c,
              const CornerBounds& bounds);
  bool flat() const { return flat_; }
  bool opaque() const { return opaque_; }
  // Pixels lo..hi (both included) of a row: a flat colour's, opaque or blended, or row y's
  // shading.
  void fillFlat(Uint32* row, int lo, int hi) const { fillPixels(row + lo, static_cast<size_t>(hi - lo + 1), packed_); }
  void blendFlat(Uint32* row, int lo, int hi) const { flatBlend_.over(row + lo, hi - lo + 1); }
  template <bool Blend>
  void paintShaded(Uint32* row, int y, int lo, int hi) const;
  // Told once the box (pixels, both ends included) that every run will lie in: when the
  // shading stays within 0..255 all over it, as it nearly always does, no run is checked again.
  void expectRunsWithin(int left, int top, int right, int bottom);
  // Whether the box's rows may be painted as ShadedLanes paints them: an opaque shading whose
  // sums stay within 32 bits.
  bool shadesLanes() const { return !flat_ && opaque_ && narrow_; }
  template <int Groups>
  class ShadedLanes;

 private:
  // Row y's channels in 16.16 at column anchorX_, exactly as every run of the row works them out.
  ChannelLanes rowStart(int y) const {
    const float fy = static_cast<float>(y) + 0.5f - originY_;
    return (atAnchorColumn_ + perY_ * fy + 0.5f) * kFixedOne;
  }
  // The same for a triangle whose sums fit 32 bits (narrow_).
  FixedLanes fixedRowStart(int y) const { return __builtin_convertvector(rowStart(y), FixedLanes); }
  // A run some of whose channels leave 0..255: each pixel's held at the nearest bound.
  template <bool Blend>
  __attribute__((noinline, cold)) void paintHeldWithinRange(Uint32* out, int count, const WideFixedLanes& at, const WideFixedLanes& perX) const;
  // The same for a run of a narrow triangle, from channels at `at`: kept out of line, so that
  // the common run's frame has no wide lanes to align.
  template <bool Blend>
  __attribute__((noinline, cold)) void narrowRunHeldWithinRange(Uint32* out, int count, FixedLanes at) const {
    WideFixedLanes perX;
    wideFixed(perX_ * kFixedOne, perX);
    paintHeldWithinRange<Blend>(out, count, __builtin_convertvector(at, WideFixedLanes), perX);
  }
  // A row's run of a triangle too steep or too far out for 32 bits: false when painted here,
  // true with `at` set for a run within range.
  template <bool Blend>
  __attribute__((noinline, cold)) bool wideRunWithinRange(Uint32* out, int count, int lo, ChannelLanes atRowStart, FixedLanes& at) const;
  // The plane through the corners' colours, for corners that differ.
  void setUpShading(const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c, const CornerBounds& bounds);
  // Four or more opaque pixels from channels at `at`, stepped by `step` a pixel.
  void storeShaded(Uint32* out, int count, FixedLanes at, FixedLanes step) const;
  // One to three opaque pixels the same way, from one store's worth of lanes.
  void storeFewShaded(Uint32* out, int count, FixedLanes at) const;
  // One channel of `at` at four pixels side by side, stepped as fourSteps steps them.
  PixelLanes lanesFrom(FixedLanes at, int channel) const {
    const FixedLanes spread = __builtin_shuffle(at, FixedLanes{} + channel);
    return reinterpret_cast<PixelLanes>(spread) + stepLanes_[channel];
  }

  static constexpr float kFixedOne = 65536.f;  // channels step along a row in 16.16 fixed point

  const PixelLayout& layout_;
  bool flat_, opaque_;
  Uint32 packed_;
  OneColourBlend flatBlend_;  // for a flat colour that is see-through
  static constexpr int64_t kFixedTop = 0xFFFFFF;  // 255 and all its fractions
  // The lanes of channels in 16.16 that lie below 0 or above kFixedTop.
  static FixedLanes outsideRange(FixedLanes channels) {
    return (channels < FixedLanes{}) | (channels > FixedLanes{} + static_cast<int32_t>(kFixedTop));
  }
  float originY_;
  bool narrow_ = true;  // every channel over the triangle's box, in 16.16, fits well within 32 bits
  int anchorX_;                           // the column each row's channels are worked out at
  ChannelLanes atAnchorColumn_, perY_;    // red, green, blue, alpha at (anchorX_, originY_), and per row
  ChannelLanes perX_;                     // per pixel; wideFixed(perX_ * kFixedOne) is the 16.16 step
  FixedLanes fixedPerX_;                  // the same step, for a run within range
  bool runsWithinRange_ = false;          // every run lies where every channel is within 0..255
  PixelLanes stepLanes_[3];               // red, green, blue at four pixels from 0: fourSteps(step)
};

// Rows of an opaque shading four pixels at a time, in Groups lanes of four at columns fixed for
// the triangle: each lane's four pixels are worked out whole, and those whose centres are
// inside written, the others stored back as they were. A pixel's channels are the very 32-bit
// sums a run over it works out, added in another order, and held within 0..255 the same way,
// so it gets the same colour either way; no range needs checking first.
// Storing back what is there is safe only where this rasteriser alone draws: every lane must
// lie inside its drawing area.
template <int Groups>
class SpanPainter::ShadedLanes {
 public:
  ShadedLanes(const SpanPainter& painter, const int64_t (&columns)[Groups]) : painter_(painter), layout_(painter.layout_) {
#pragma GCC unroll 8
    for (int g = 0; g < Groups; ++g) {
      columns_[g] = columns[g];
      const uint32_t fromAnchor = static_cast<uint32_t>(columns[g] - painter.anchorX_);
#pragma GCC unroll 3
      for (int c = 0; c < 3; ++c)
        fromRowStart_[c][g] = painter.stepLanes_[c] + static_cast<uint32_t>(painter.fixedPerX_[c]) * fromAnchor;
    }
  }
  // Row y's lanes, all bits of a pixel's lane set in `inside` where it is to be painted.
  __attribute__((always_inline)) void paint(Uint32* row, int y, const FourInts (&inside)[Groups]) const {
    const FixedLanes at = painter_.fixedRowStart(y);
    const PixelLanes red = PixelLanes{} + static_cast<uint32_t>(at[0]), green = PixelLanes{} + static_cast<uint32_t>(at[1]),
                     blue = PixelLanes{} + static_cast<uint32_t>(at[2]);
#pragma GCC unroll 8
    for (int g = 0; g < Groups; ++g) {
      const PixelLanes px = packHeldWithinRange(red + fromRowStart_[0][g], green + fromRowStart_[1][g], blue + fromRowStart_[2][g], layout_);
      const PixelLanes keep = reinterpret_cast<const PixelLanes&>(inside[g]);
      Uint32* to = row + columns_[g];
      PixelLanes under;
      std::memcpy(&under, to, sizeof under);
      const PixelLanes out = (px & keep) | (under & ~keep);
      std::memcpy(to, &out, sizeof out);
    }
  }

 private:
  const SpanPainter& painter_;
  const PixelLayout layout_;
  int64_t columns_[Groups];
  PixelLanes fromRowStart_[3][Groups];  // red, green, blue at each lane's pixels, less the row's start
};

// A colour's bytes as red, green, blue and alpha lanes, widened in the vector registers.
inline ChannelLanes channelsOf(const SDL_Color& c) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(colourBits(c)));
  return reinterpret_cast<ChannelLanes>(_mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero)));
}

// Set up for every triangle, so kept short: a flat colour (a third of a frame's triangles) asks
// for nothing more than its packing.
inline SpanPainter::SpanPainter(const PixelLayout& layout, const SnappedCorner& a, const SnappedCorner& b, const SnappedCorner& c,
                                const CornerBounds& bounds)
    : layout_(layout),
      flat_(colourBits(a.colour) == colourBits(b.colour) && colourBits(a.colour) == colourBits(c.colour)),
      opaque_((colourBits(a.colour) & colourBits(b.colour) & colourBits(c.colour)) >> 24 == 0xFFu),
      packed_(layout.pack(a.colour)) {
  static_assert(offsetof(SDL_Color, a) == 3, "alpha is the colour's last byte");
  if (!flat_) setUpShading(a, b, c, bounds);
  else if (!opaque_) flatBlend_ = OneColourBlend(packed_, blendWeight(a.colour.a));
}

inline void SpanPainter::expectRunsWithin(int left, int top, int right, int bottom) {
  // Fewer rows than this are checked run by run for less than checking the box costs.
  constexpr int kFewestRowsChecked = 3;
  if (flat_ || !narrow_ || bottom - top + 1 < kFewestRowsChecked) return;
  // Each channel is stepped evenly along a row, and its row starts rise or fall steadily from
  // row to row (every step of working them out keeps order), so its least and greatest values
  // over the box lie at the box's corners, worked out here as the runs would.
  const FixedLanes atTop = fixedRowStart(top), atBottom = fixedRowStart(bottom);
  const FixedLanes toLeft = fixedPerX_ * (left - anchorX_), toRight = fixedPerX_ * (right - anchorX_);
  const FixedLanes any = outsideRange(atTop + toLeft) | outsideRange(atTop + toRight) | outsideRange(atBottom + toLeft) |
                         outsideRange(atBottom + toRight);
  runsWithinRange_ = laneSigns(any) == 0;
}

inline void SpanPainter::storeFewShaded(Uint32* out, int count, FixedLanes at) const {
  const PixelLanes red = lanesFrom(at, 0), green = lanesFrom(at, 1), blue = lanesFrom(at, 2);
  const PixelLanes px = packWhole(red >> 16, green >> 16, blue >> 16, layout_);
  Uint32 pixels[4];
  std::memcpy(pixels, &px, sizeof px);
  // The first, middle and last pixel: one, two or three different ones, without a branch.
  const int middle = count >> 1, last = count - 1;
  out[0] = pixels[0];
  out[middle] = pixels[middle];
  out[last] = pixels[last];
}

inline void SpanPainter::storeShaded(Uint32* out, int count, FixedLanes at, FixedLanes step) const {
  PixelLanes red = lanesFrom(at, 0), green = lanesFrom(at, 1), blue = lanesFrom(at, 2);
  const auto stepsOf = [&](int channel, int pixels) { return static_cast<uint32_t>(step[channel]) * static_cast<uint32_t>(pixels); };
  const PixelLanes redBy4 = PixelLanes{} + stepsOf(0, 4), greenBy4 = PixelLanes{} + stepsOf(1, 4), blueBy4 = PixelLanes{} + stepsOf(2, 4);
  const PixelLayout layout = layout_;  // kept out of memory the stores might reach
  auto store = [&](Uint32* to) {
    const PixelLanes px = packWhole(red >> 16, green >> 16, blue >> 16, layout);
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
void SpanPainter::paintHeldWithinRange(Uint32* out, int count, const WideFixedLanes& at, const WideFixedLanes& perX) const {
  const WideFixedLanes none{}, top = WideFixedLanes{} + kFixedTop;
  WideFixedLanes channel = at;
  for (int i = 0; i < count; ++i) {
    const WideFixedLanes whole = (channel < none ? none : (channel > top ? top : channel)) >> 16;
    Uint32 px = layout_.pack(static_cast<Uint32>(whole[0]), static_cast<Uint32>(whole[1]), static_cast<Uint32>(whole[2]));
    if constexpr (Blend) px = blendPixel(out[i], px, blendWeight(static_cast<Uint32>(whole[3])));
    out[i] = px;
    channel += perX;
  }
}

template <bool Blend>
bool SpanPainter::wideRunWithinRange(Uint32* out, int count, int lo, ChannelLanes atRowStart, FixedLanes& at) const {
  WideFixedLanes first, perX;
  wideFixed(atRowStart, first);
  wideFixed(perX_ * kFixedOne, perX);
  first += perX * int64_t{lo - anchorX_};
  const WideFixedLanes last = first + perX * int64_t{count - 1}, top = WideFixedLanes{} + kFixedTop;
  const WideFixedLanes outside = (first < WideFixedLanes{}) | (first > top) | (last < WideFixedLanes{}) | (last > top);
  uint64_t anyOutside[4];
  std::memcpy(anyOutside, &outside, sizeof anyOutside);
  if (anyOutside[0] | anyOutside[1] | anyOutside[2] | anyOutside[3]) {
    paintHeldWithinRange<Blend>(out, count, first, perX);
    return false;
  }
  at = __builtin_convertvector(first, FixedLanes);
  return true;
}

template <bool Blend>
__attribute__((always_inline)) inline void SpanPainter::paintShaded(Uint32* row, int y, int lo, int hi) const {
  const int steps = hi - lo;
  const ChannelLanes atRowStart = rowStart(y);
  Uint32* out = row + lo;
  const int count = steps + 1;
  FixedLanes at;
  if (__builtin_expect(narrow_, 1)) {
    // The same sums as wideRunWithinRange works out, none of which can leave 32 bits here.
    at = __builtin_convertvector(atRowStart, FixedLanes) + fixedPerX_ * (lo - anchorX_);
    if (!runsWithinRange_) {
      // Stepping is even, so a run whose ends are within range is within it all along.
      // Centres just inside an edge can lie a little beyond the corners' range.
      if (__builtin_expect(laneSigns(outsideRange(at) | outsideRange(at + fixedPerX_ * steps)) != 0, 0)) {
        narrowRunHeldWithinRange<Blend>(out, count, at);
        return;
      }
    }
  } else if (!wideRunWithinRange<Blend>(out, count, lo, atRowStart, at)) {
    return;
  }
  if constexpr (!Blend) {
    if (count >= 4) storeShaded(out, count, at, fixedPerX_);
    else storeFewShaded(out, count, at);
    return;
  }
  const PixelLayout layout = layout_;  // kept out of memory the stores might reach
  FixedLanes channel = at;
  for (int i = 0; i < count; ++i) {
    const FixedLanes whole = channel >> 16;
    Uint32 px = layout.pack(static_cast<Uint32>(whole[0]), static_cast<Uint32>(whole[1]), static_cast<Uint32>(whole[2]));
    if constexpr (Blend) px = blendPixel(out[i], px, blendWeight(static_cast<Uint32>(whole[3])));
    out[i] = px;
    channel += fixedPerX_;
  }
}

}  // namespace desktop::raster

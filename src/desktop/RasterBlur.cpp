// The rasteriser's backdrop blur. A wide blur has no fine detail left, so it is worked out on a
// copy shrunk by about a third of the radius and stretched back smoothly: the cost stays near
// one read and one write of each pixel whatever the radius. Channels travel two to a word
// (0x00ff00ff), so each step handles a pixel in a few integer operations.
#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/DisplayList.h"
#include "desktop/Rasteriser.h"

namespace desktop {

namespace {

constexpr Uint32 kEven = 0x00FF00FFu;

// a + (b - a) * t / 256 on all four channels at once.
inline Uint32 blendWords(Uint32 a, Uint32 b, Uint32 t) {
  // t must lie in 0..256. A lane's two products then add up to at most 255 * 256 = 0xFF00, so
  // nothing carries into the lane above. The odd channels skip the shift down because their
  // products already end in the byte they came from.
  const Uint32 s = 256 - t;
  const Uint32 evens = (((a & kEven) * s + (b & kEven) * t) >> 8) & kEven;
  const Uint32 odds = ((((a >> 8) & kEven) * s + ((b >> 8) & kEven) * t)) & ~kEven;
  return evens | odds;
}

// One box blur along `count` pixels `stride` apart, edges repeated, into `out`.
void blurLineOfPixels(const Uint32* in, Uint32* out, int count, int stride, int radius) {
  // Keeps a running sum per channel, so the cost per pixel does not grow with the radius. `out`
  // must not overlap `in`, because pixels behind i are still read when they leave the window, and
  // count must be at least 1 for the clamp.
  const Uint32 window = static_cast<Uint32>(2 * radius + 1);
  // Fixed-point reciprocal, rounded up so that a flat area keeps its value: for radius 1 the
  // window is 3 and the inverse 21846, and a sum of 765 gives 255 again.
  const Uint32 inverse = (1u << 16) / window + 1;
  Uint32 sum[4] = {0, 0, 0, 0};
  auto add = [&](Uint32 p, Uint32 sign) {
    for (int c = 0; c < 4; ++c) sum[c] += sign * ((p >> (8 * c)) & 0xFF);
  };
  auto at = [&](int i) { return in[static_cast<ptrdiff_t>(std::clamp(i, 0, count - 1)) * stride]; };
  for (int i = -radius; i <= radius; ++i) add(at(i), 1u);
  for (int i = 0; i < count; ++i) {
    Uint32 p = 0;
    // The rounded-up inverse can overshoot 255 for wide windows, and the cap stops that spilling
    // into the next channel.
    for (int c = 0; c < 4; ++c) p |= std::min<Uint32>(255, (sum[c] * inverse) >> 16) << (8 * c);
    out[static_cast<ptrdiff_t>(i) * stride] = p;
    add(at(i + radius + 1), 1u);
    // Multiplying by the wrapped -1 subtracts modulo 2^32. The sum ends up right because this
    // pixel was added earlier.
    add(at(i - radius), static_cast<Uint32>(-1));
  }
}

struct Small {
  int width, height;
  std::vector<Uint32> pixels;
  Uint32* row(int y) { return pixels.data() + static_cast<ptrdiff_t>(y) * width; }
};

void boxBlurTwice(Small& img, int radius) {
  std::vector<Uint32> scratch(img.pixels.size());
  for (int pass = 0; pass < 2; ++pass) {
    // Rows go into scratch and columns come back, so each pass ends with its result in img. Rows
    // are packed without padding, which makes the width the stride down a column.
    for (int y = 0; y < img.height; ++y) blurLineOfPixels(img.row(y), scratch.data() + static_cast<ptrdiff_t>(y) * img.width, img.width, 1, radius);
    for (int x = 0; x < img.width; ++x) blurLineOfPixels(scratch.data() + x, img.pixels.data() + x, img.height, img.width, radius);
  }
}

// Where output pixel i falls between the small copy's pixel centres: the left one and the
// weight (0..256) of the next.
struct Tap {
  int from;
  Uint32 weight;
};
std::vector<Tap> tapsFor(int count, int smallCount, int factor) {
  std::vector<Tap> taps(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // With factor 4, pixel 5 gives 5.5 / 4 - 0.5 = 0.875, so from 0 with weight 224. Pixels
    // outside the outermost small centres are held at the edge.
    const float u = std::clamp((static_cast<float>(i) + 0.5f) / static_cast<float>(factor) - 0.5f, 0.f,
                               static_cast<float>(smallCount - 1));
    // Stopping at the second to last keeps from + 1 inside the copy; the last centre is reached
    // with weight 256 instead.
    const int from = std::min(static_cast<int>(u), std::max(0, smallCount - 2));
    const float t = smallCount > 1 ? u - static_cast<float>(from) : 0.f;
    taps[static_cast<size_t>(i)] = {from, static_cast<Uint32>(std::lround(t * 256.f))};
  }
  return taps;
}

}  // namespace

void Rasteriser::blurArea(const SDL_Rect& area, int radius) {
  if (list_) {
    // The closure calls blurArea again on the rasteriser it is handed, with area and radius held
    // by value.
    if (radius >= 1) list_->readBack(drawingArea(), area, static_cast<uint64_t>(radius), [area, radius](Rasteriser& r) { r.blurArea(area, radius); });
    return;
  }
  const int x0 = std::max(area.x, left_), x1 = std::min(area.x + area.w, right_);
  const int y0 = std::max(area.y, top_), y1 = std::min(area.y + area.h, bottom_);
  const int w = x1 - x0, h = y1 - y0;
  if (radius < 1 || w <= 0 || h <= 0) return;
  // Radius 20 gives factor 6, and the small copy is then blurred with radius 3.
  const int factor = std::clamp(radius / 3, 1, 8);  // blocks of at most 64 pixels: sums fit 16 bits a channel
  // Sizes round up, so the last block of a row or column may be partial: 10 pixels at factor 4
  // make 3 blocks, the last 2 wide.
  Small small{(w + factor - 1) / factor, (h + factor - 1) / factor, {}};
  small.pixels.resize(static_cast<size_t>(small.width) * static_cast<size_t>(small.height));
  std::vector<Uint32> evens(static_cast<size_t>(small.width)), odds(evens.size());
  for (int sy = 0; sy < small.height; ++sy) {
    std::fill(evens.begin(), evens.end(), 0u);
    std::fill(odds.begin(), odds.end(), 0u);
    const int rows = std::min(factor, h - sy * factor);
    for (int y = sy * factor; y < sy * factor + rows; ++y) {
      const Uint32* in = row(y0 + y) + x0;
      for (int sx = 0, x = 0; sx < small.width; ++sx)
        for (int end = std::min(w, x + factor); x < end; ++x) {
          evens[static_cast<size_t>(sx)] += in[x] & kEven;
          odds[static_cast<size_t>(sx)] += (in[x] >> 8) & kEven;
        }
    }
    Uint32* out = small.row(sy);
    for (int sx = 0; sx < small.width; ++sx) {
      // Dividing by the pixels really summed keeps partial blocks at the edges from darkening.
      const Uint32 n = static_cast<Uint32>(rows * std::min(factor, w - sx * factor));
      const Uint32 e = evens[static_cast<size_t>(sx)], o = odds[static_cast<size_t>(sx)];
      out[sx] = ((e & 0xFFFF) / n) | (((e >> 16) / n) << 16) | (((o & 0xFFFF) / n) << 8) | (((o >> 16) / n) << 24);
    }
  }
  boxBlurTwice(small, std::max(1, static_cast<int>(std::lround(static_cast<float>(radius) / static_cast<float>(factor)))));
  const std::vector<Tap> across = tapsFor(w, small.width, factor), down = tapsFor(h, small.height, factor);
  // The extra entry repeats the last column, so reading from + 1 stays in bounds even when the
  // small copy is one pixel wide.
  std::vector<Uint32> between(static_cast<size_t>(small.width) + 1);
  for (int y = 0; y < h; ++y) {
    const Tap v = down[static_cast<size_t>(y)];
    const Uint32* upper = small.row(v.from);
    const Uint32* lower = small.row(std::min(v.from + 1, small.height - 1));
    for (int sx = 0; sx < small.width; ++sx) between[static_cast<size_t>(sx)] = blendWords(upper[sx], lower[sx], v.weight);
    between[static_cast<size_t>(small.width)] = between[static_cast<size_t>(small.width) - 1];
    // Writing over the source is fine here, since the small copy was finished before the first row
    // is stretched back.
    Uint32* out = row(y0 + y) + x0;
    for (int x = 0; x < w; ++x) {
      const Tap u = across[static_cast<size_t>(x)];
      out[x] = blendWords(between[static_cast<size_t>(u.from)], between[static_cast<size_t>(u.from) + 1], u.weight);
    }
  }
}

SDL_Rect Rasteriser::copyOut(const SDL_Rect& area, std::vector<Uint32>& pixels) const {
  // With a list attached the caller gets no pixels and a rectangle of zero size.
  if (list_) {
    pixels.clear();
    return {area.x, area.y, 0, 0};
  }
  const int x0 = std::max(area.x, left_), x1 = std::min(area.x + area.w, right_);
  const int y0 = std::max(area.y, top_), y1 = std::min(area.y + area.h, bottom_);
  // The clipped rectangle, not the requested one, matches the pixels, so it is the one to hand to
  // copyIn.
  const SDL_Rect cut{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  pixels.resize(static_cast<size_t>(cut.w) * static_cast<size_t>(cut.h));
  for (int y = 0; y < cut.h; ++y) std::copy_n(row(y0 + y) + x0, cut.w, pixels.begin() + static_cast<ptrdiff_t>(y) * cut.w);
  return cut;
}

void Rasteriser::copyIn(const SDL_Rect& area, const std::vector<Uint32>& pixels) {
  if (list_) {
    const uint64_t key = fingerprint::bytes(0, pixels.data(), pixels.size() * sizeof(Uint32));
    // The closure captures its own copy of the pixels, so the caller may reuse the buffer
    // afterwards.
    list_->readBack(drawingArea(), area, key, [area, pixels](Rasteriser& r) { r.copyIn(area, pixels); });
    return;
  }
  // Nothing is clipped here: an area reaching outside the drawing bounds, or a pixel count that
  // does not match it, leaves the target untouched.
  if (area.x < left_ || area.y < top_ || area.x + area.w > right_ || area.y + area.h > bottom_) return;
  if (pixels.size() != static_cast<size_t>(area.w) * static_cast<size_t>(area.h)) return;
  for (int y = 0; y < area.h; ++y) std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * area.w, area.w, row(area.y + y) + area.x);
}

}  // namespace desktop

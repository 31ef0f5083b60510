// Every way the rasteriser fills a triangle (one at a time, a shape's run painted from a
// display list, inside a smaller drawing area) gives exactly the pixels of the plain filler
// in ReferenceTriangles.h: flat and shaded, opaque and see-through, slivers, triangles hanging
// over the borders and far beyond them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RasterTarget.h"
#include "ReferenceTriangles.h"
#include "desktop/DisplayList.h"
#include "desktop/Rasteriser.h"
#include "desktop/TriangleRun.h"

namespace {

using desktop::RasterVertex;

constexpr int kWidth = 67, kHeight = 45;

class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 16);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
  float between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 100000u) / 100000.f; }
  Uint8 byte() { return static_cast<Uint8>(next()); }

 private:
  uint64_t state_;
};

// A channel from the ends of its range as often as from between them: clamping at 0 and 255
// is where shading goes wrong.
Uint8 channel(Dice& dice) {
  switch (dice.below(4)) {
    case 0: return 0;
    case 1: return 255;
    default: return dice.byte();
  }
}

SDL_Color colour(Dice& dice, bool opaque) {
  return {channel(dice), channel(dice), channel(dice), opaque ? Uint8(255) : channel(dice)};
}

// A triangle of one of the sizes a frame holds, placed anywhere over the surface and a little
// past it, with flat or shaded, opaque or see-through corners.
struct Triangle {
  RasterVertex a, b, c;
};

Triangle anyTriangle(Dice& dice) {
  static constexpr float kSizes[] = {0.7f, 3.f, 7.f, 14.f, 40.f, 120.f};
  const float size = kSizes[dice.below(6)];
  const float x = dice.between(-15.f, kWidth + 15.f), y = dice.between(-15.f, kHeight + 15.f);
  auto around = [&] { return RasterVertex{x + dice.between(-size, size), y + dice.between(-size, size), {}}; };
  Triangle t{around(), around(), around()};
  switch (dice.below(6)) {
    case 0:  // a sliver: the third corner close to the line through the others
      t.c.x = t.a.x + (t.b.x - t.a.x) * 0.6f + dice.between(-0.3f, 0.3f);
      t.c.y = t.a.y + (t.b.y - t.a.y) * 0.6f + dice.between(-0.3f, 0.3f);
      break;
    case 1:  // corners on pixel centres and edges, where the fill rule decides
      for (RasterVertex* v : {&t.a, &t.b, &t.c}) {
        v->x = std::round(v->x * 2.f) / 2.f;
        v->y = std::round(v->y * 2.f) / 2.f;
      }
      break;
    case 2:  // a level edge
      t.b.y = t.a.y;
      break;
    default:
      break;
  }
  const bool opaque = dice.below(2) == 0, flat = dice.below(3) == 0;
  t.a.colour = colour(dice, opaque);
  t.b.colour = flat ? t.a.colour : colour(dice, opaque);
  t.c.colour = flat ? t.a.colour : colour(dice, opaque);
  return t;
}

// The same surface twice: one the rasteriser draws on, one the reference fills.
class TwinSurfaces {
 public:
  explicit TwinSurfaces(uint64_t seed, Uint32 format = SDL_PIXELFORMAT_ARGB8888)
      : target_(kWidth, kHeight, format), expected_(static_cast<size_t>(kWidth) * kHeight) {
    Dice dice(seed);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Uint32 px = 0xFF000000u | (dice.next() & 0xFFFFFFu);
        pixel(x, y) = px;
        expected_[static_cast<size_t>(y) * kWidth + x] = px;
      }
  }
  SDL_Surface* surface() const { return target_.surface(); }
  reference::Canvas canvas(const SDL_Rect& area) {
    return {expected_.data(), kWidth, kWidth, kHeight, area.x, area.y, area.x + area.w, area.y + area.h,
            *desktop::PixelLayout::of(*target_.surface()->format)};
  }
  // The first pixel that differs, or an empty text.
  std::string firstDifference() const {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Uint32 got = const_cast<TwinSurfaces*>(this)->pixel(x, y), want = expected_[static_cast<size_t>(y) * kWidth + x];
        if (got != want) return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + hex(got) + ", not " + hex(want);
      }
    if (target_.markersOverwritten() != 0) return "drawn outside the surface";
    return {};
  }

 private:
  static std::string hex(Uint32 v) {
    char text[12];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
  }
  Uint32& pixel(int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_.surface()->pixels) + static_cast<ptrdiff_t>(y) * target_.surface()->pitch)[x];
  }
  RasterTarget target_;
  std::vector<Uint32> expected_;
};

std::string describe(const Triangle& t) {
  auto corner = [](const RasterVertex& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + " rgba " + std::to_string(v.colour.r) + " " +
           std::to_string(v.colour.g) + " " + std::to_string(v.colour.b) + " " + std::to_string(v.colour.a) + ")";
  };
  return corner(t.a) + " " + corner(t.b) + " " + corner(t.c);
}

SDL_Rect anyArea(Dice& dice) {
  if (dice.below(2) == 0) return {0, 0, kWidth, kHeight};
  const int x = dice.below(kWidth), y = dice.below(kHeight);
  return {x, y, 1 + dice.below(kWidth - x), 1 + dice.below(kHeight - y)};
}

// Each byte order puts the channels at other shifts.
class ReferenceFillOn : public ::testing::TestWithParam<Uint32> {};

TEST_P(ReferenceFillOn, EachTriangleGivesThePlainFillersPixels) {
  TwinSurfaces twins(7, GetParam());
  Dice dice(0x5EEDu);
  desktop::Rasteriser whole(twins.surface());
  for (int i = 0; i < 20000; ++i) {
    const Triangle t = anyTriangle(dice);
    const SDL_Rect area = anyArea(dice);
    desktop::Rasteriser view(whole, area);
    view.fillTriangle(t.a, t.b, t.c);
    reference::fillTriangle(twins.canvas(area), t.a, t.b, t.c);
    const std::string difference = twins.firstDifference();
    ASSERT_EQ(difference, "") << "triangle " << i << ": " << describe(t) << " in " << area.x << "," << area.y << " " << area.w
                              << "x" << area.h;
  }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ReferenceFillOn,
                         ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
                                           SDL_PIXELFORMAT_RGB888),
                         [](const auto& info) { return std::string(SDL_GetPixelFormatName(info.param)).substr(16); });

// A small opaque shading is painted four pixels at a time, its lanes moved inside the drawing
// area where they would reach past its right; an area narrower than the lanes takes the runs.
// Triangles at and across both sides of areas 1 to 20 columns wide, corners at the ends of the
// channels' range as often as not, give the plain filler's pixels and leave the rest alone.
TEST(ReferenceFill, SmallShadedTrianglesAtADrawingAreasSidesGiveThePlainFillersPixels) {
  TwinSurfaces twins(17);
  Dice dice(0x51DEu);
  desktop::Rasteriser whole(twins.surface());
  for (int i = 0; i < 6000; ++i) {
    const SDL_Rect area{5 + dice.below(20), dice.below(10), 1 + dice.below(20), 5 + dice.below(30)};
    const float size = dice.between(0.6f, 12.f);
    const float x = static_cast<float>(dice.below(2) ? area.x : area.x + area.w) + dice.between(-size, size);
    const float y = static_cast<float>(area.y) + dice.between(-2.f, static_cast<float>(area.h) + 2.f);
    auto around = [&] { return RasterVertex{x + dice.between(-size, size), y + dice.between(-size, size), colour(dice, true)}; };
    const Triangle t{around(), around(), around()};
    desktop::Rasteriser view(whole, area);
    view.fillTriangle(t.a, t.b, t.c);
    reference::fillTriangle(twins.canvas(area), t.a, t.b, t.c);
    ASSERT_EQ(twins.firstDifference(), "") << "triangle " << i << ": " << describe(t) << " in " << area.x << "," << area.y << " "
                                           << area.w << "x" << area.h;
  }
}

TEST(ReferenceFill, AShapesRunPaintedFromTheListGivesThePlainFillersPixels) {
  TwinSurfaces twins(11);
  Dice dice(0xBEEFu);
  desktop::Rasteriser whole(twins.surface());
  for (int shape = 0; shape < 400; ++shape) {
    auto store = std::make_shared<desktop::CornerStore>();
    std::vector<Triangle> triangles;
    for (int i = 0; i < 50; ++i) {
      triangles.push_back(anyTriangle(dice));
      store->insert(store->end(), {triangles.back().a, triangles.back().b, triangles.back().c});
    }
    const SDL_Rect area = anyArea(dice);
    desktop::DisplayList list;
    list.begin(kWidth, kHeight);
    list.triangles({0, 0, kWidth, kHeight}, desktop::TriangleRun::measure(store, 0, static_cast<uint32_t>(store->size())));
    ASSERT_EQ(list.commands().size(), 1u);
    desktop::Rasteriser view(whole, area);
    list.replay(list.commands()[0], view);
    for (const Triangle& t : triangles) reference::fillTriangle(twins.canvas(area), t.a, t.b, t.c);
    ASSERT_EQ(twins.firstDifference(), "") << "shape " << shape << " in " << area.x << "," << area.y << " " << area.w << "x"
                                           << area.h;
  }
}

TEST(ReferenceFill, TrianglesReachingFarBeyondTheSurfaceGiveThePlainFillersPixels) {
  TwinSurfaces twins(13);
  Dice dice(0xFA4u);
  desktop::Rasteriser whole(twins.surface());
  for (int i = 0; i < 2000; ++i) {
    Triangle t = anyTriangle(dice);
    const float reach = dice.below(2) ? 5000.f : 1e7f;
    t.a.x = dice.between(-reach, reach);
    t.b.y = dice.between(-reach, reach);
    whole.fillTriangle(t.a, t.b, t.c);
    reference::fillTriangle(twins.canvas({0, 0, kWidth, kHeight}), t.a, t.b, t.c);
    ASSERT_EQ(twins.firstDifference(), "") << "triangle " << i << ": " << describe(t);
  }
}

}  // namespace

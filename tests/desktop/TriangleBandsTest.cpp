// Painting in bands, with and without helper threads, gives the very pixels of painting the
// whole list in one go; corners any distance off-screen, or not numbers at all, are harmless.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "RasterTarget.h"
#include "desktop/Rasteriser.h"
#include "desktop/TriangleBands.h"

namespace {

constexpr SDL_Color kBackground{12, 34, 56, 255};

// Overlapping triangles of every size, flat and shaded, opaque and see-through, some hanging
// over the borders, many crossing band boundaries.
std::vector<desktop::RasterVertex> busyTriangles(int width, int height, int count) {
  // The seed is fixed so that a failing picture comes back on the next run of the same build.
  std::mt19937 random(20240611u);
  std::uniform_real_distribution<float> x(-0.2f * width, 1.2f * width), y(-0.2f * height, 1.2f * height);
  std::uniform_real_distribution<float> spread(2.f, 0.6f * height);
  std::uniform_int_distribution<int> channel(0, 255);
  std::vector<desktop::RasterVertex> corners;
  for (int t = 0; t < count; ++t) {
    // Every seventh triangle gets the full spread and the others a tenth of it. At a height of
    // 1400 that is a reach of up to 840 pixels against at most 84, so a few triangles cross many
    // bands while most stay small.
    const float cx = x(random), cy = y(random), size = t % 7 == 0 ? spread(random) : spread(random) * 0.1f;
    const Uint8 alpha = t % 3 == 0 ? static_cast<Uint8>(channel(random)) : 255;
    const bool shaded = t % 2 == 0;
    const SDL_Color flat{static_cast<Uint8>(channel(random)), static_cast<Uint8>(channel(random)),
                         static_cast<Uint8>(channel(random)), alpha};
    for (int k = 0; k < 3; ++k) {
      std::uniform_real_distribution<float> offset(-size, size);
      SDL_Color c = flat;
      // Only red and green vary from corner to corner; blue and alpha stay the triangle's own, so
      // shading and see-through blending are exercised together on some triangles.
      if (shaded) c = {static_cast<Uint8>(channel(random)), static_cast<Uint8>(channel(random)), flat.b, alpha};
      corners.push_back({cx + offset(random), cy + offset(random), c});
    }
  }
  return corners;
}

// The same list painted by one rasteriser over the whole surface, in order.
void paintInOneGo(SDL_Surface* target, const std::vector<desktop::RasterVertex>& corners) {
  // This is the reference the bands are held to. Order matters, since see-through triangles blend
  // with whatever was painted before them. The loop takes whole triples only, so one or two
  // corners left over at the end would be ignored.
  desktop::Rasteriser raster(target);
  raster.clear(kBackground);
  for (size_t t = 0; t + 2 < corners.size(); t += 3) raster.fillTriangle(corners[t], corners[t + 1], corners[t + 2]);
}

// Counts pixels where any of the four channels differs, with no tolerance: a rounding difference
// of one in a single channel is enough to fail a test.
int pixelsDiffering(const RasterTarget& a, const RasterTarget& b, int width, int height) {
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const SDL_Color p = a.at(x, y), q = b.at(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) ++differing;
    }
  return differing;
}

// The expected picture is painted once and each number of helpers is measured against it. One
// TriangleBands serves three frames in a row, so anything it carried over from one frame to the
// next would show as differing pixels.
TEST(TriangleBands, AnyNumberOfHelpersPaintsTheSamePixelsAsOneRasteriser) {
  // Tall enough for many bands at this width.
  constexpr int kWidth = 320, kHeight = 1400;
  const auto corners = busyTriangles(kWidth, kHeight, 3000);
  RasterTarget expected(kWidth, kHeight);
  paintInOneGo(expected.surface(), corners);
  for (int helpers : {0, 1, 3, 7}) {
    SCOPED_TRACE(std::to_string(helpers) + " helpers");
    desktop::TriangleBands bands(helpers);
    for (int frame = 0; frame < 3; ++frame) {
      // Each frame gets a new target, so pixels painted correctly by an earlier frame cannot hide
      // ones this frame missed.
      RasterTarget painted(kWidth, kHeight);
      {
        desktop::Rasteriser raster(painted.surface());
        bands.paint(raster, corners, kBackground);
      }
      EXPECT_EQ(pixelsDiffering(painted, expected, kWidth, kHeight), 0) << "frame " << frame;
      EXPECT_EQ(painted.markersOverwritten(), 0);
    }
  }
}

// Each case puts one odd corner into a white triangle before an ordinary one, and into a yellow
// triangle after it. The bands must match the single rasteriser for the same list, and no marker
// round the target may be overwritten.
TEST(TriangleBands, CornersFarOffOrNotNumbersDrawNothingAndHarmNothing) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string name;
    float x, y;  // where the odd triangle's first corner goes
  };
  const std::vector<Case> cases = {
      {"far above", 50.f, -1e12f},     {"far below", 50.f, 1e12f},       {"far left", -1e12f, 50.f},
      {"far right", 1e12f, 50.f},      {"height NaN", 50.f, kNaN},       {"width NaN", kNaN, 50.f},
      {"height +inf", 50.f, kInf},     {"height -inf", 50.f, -kInf},     {"largest float", 50.f, 3.4e38f},
      {"lowest float", 50.f, -3.4e38f},
  };
  constexpr int kWidth = 160, kHeight = 600;
  const std::vector<desktop::RasterVertex> plain = {
      {10.f, 10.f, {200, 10, 10, 255}}, {150.f, 300.f, {10, 200, 10, 255}}, {20.f, 590.f, {10, 10, 200, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<desktop::RasterVertex> corners = {
        {c.x, c.y, {255, 255, 255, 255}}, {80.f, 300.f, {255, 255, 255, 255}}, {100.f, 200.f, {255, 255, 255, 255}}};
    corners.insert(corners.end(), plain.begin(), plain.end());
    // Two copies of the odd one, in two corners' places.
    corners.push_back({80.f, 250.f, {255, 255, 0, 255}});
    corners.push_back({c.x, c.y, {255, 255, 0, 255}});
    // The height is negated so that one triangle reaches far both ways: for "far below" its
    // corners lie at 1e12 and -1e12, and it crosses every band. A NaN stays NaN when negated.
    corners.push_back({c.x, -c.y, {255, 255, 0, 255}});

    RasterTarget painted(kWidth, kHeight), reference(kWidth, kHeight);
    {
      desktop::Rasteriser raster(painted.surface());
      desktop::TriangleBands(2).paint(raster, corners, kBackground);
    }
    paintInOneGo(reference.surface(), corners);
    EXPECT_EQ(pixelsDiffering(painted, reference, kWidth, kHeight), 0);
    EXPECT_EQ(painted.markersOverwritten(), 0);
    // Matching the reference is not enough, as both pictures could have lost the ordinary
    // triangle. At row 450 that triangle spans roughly columns 18 to 83, so column 30 is well
    // inside it, and none of the finite odd triangles reaches that point.
    RasterTarget plainOnly(kWidth, kHeight);
    paintInOneGo(plainOnly.surface(), plain);
    const SDL_Color shown = painted.at(30, 450), expected = plainOnly.at(30, 450);
    EXPECT_TRUE(shown.r == expected.r && shown.g == expected.g && shown.b == expected.b)
        << "the ordinary triangle beside the odd ones is still drawn";
  }
}

}  // namespace

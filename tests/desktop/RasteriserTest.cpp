// The rasteriser's pixels: which ones a triangle covers, seams between neighbours, cutting at
// the borders, colours between corners.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "RasterTarget.h"
#include "desktop/Rasteriser.h"

namespace {

using desktop::Rasteriser;
using desktop::RasterVertex;

constexpr SDL_Color kBlack{0, 0, 0, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};

struct Point {
  double x, y;
};

// Where a pixel centre lies against a convex polygon: its distance inside (> 0), outside
// (< 0), near 0 on an edge.
template <size_t N>
double insideness(const Point (&t)[N], double px, double py) {
  double least = 1e30;
  // Twice the signed area of the first three corners. In a convex polygon its sign gives the
  // winding of the whole outline, so corners may come in either order.
  const double area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
  for (size_t i = 0; i < N; ++i) {
    const Point& a = t[i];
    const Point& b = t[(i + 1) % N];
    // The cross product over the edge's length is the signed distance from the edge's line. For
    // the flat top case, the edge (5,5) to (55,5) and the centre (30.5,10.5) give 50 * 5.5 / 50 =
    // 5.5, the depth below that edge.
    const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    // The sign is flipped for the other winding, so inside is positive for both. Keeping the least
    // means one edge with the point on its outer side is enough to make the result negative.
    least = std::min(least, (area > 0 ? cross : -cross) / std::hypot(b.x - a.x, b.y - a.y));
  }
  return least;
}

// Alpha is left out, as some of the formats tested here have no alpha channel.
bool same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct CoverageCase {
  const char* name;
  Point corners[3];
};

class TriangleCoverage : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(TriangleCoverage, PaintsThePixelsWhoseCentresAreInsideAndNoOthers) {
  const CoverageCase& c = GetParam();
  RasterTarget target(64, 48);
  {
    Rasteriser raster(target.surface());
    raster.clear(kBlack);
    auto v = [&](int i) { return RasterVertex{float(c.corners[i].x), float(c.corners[i].y), kWhite}; };
    raster.fillTriangle(v(0), v(1), v(2));
  }
  int inside = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const double where = insideness(c.corners, x + 0.5, y + 0.5);
      // Snapping a corner to the nearest sixteenth of a pixel moves it by up to 1/32 on each axis,
      // about 0.044 in all, so a centre closer than 0.05 to an edge could fall on either side.
      if (std::abs(where) < 0.05) continue;  // on an edge: decided by the fill rule, tested apart
      inside += where > 0;
      EXPECT_EQ(same(target.at(x, y), kWhite), where > 0) << c.name << " at " << x << "," << y;
    }
  // Without this, a case whose triangle held no pixel centre would pass having shown nothing.
  EXPECT_GT(inside, 0) << c.name;
  EXPECT_EQ(target.markersOverwritten(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriangleCoverage,
    ::testing::Values(CoverageCase{"clockwise", {{3.2, 2.7}, {60.1, 10.4}, {20.6, 45.3}}},
                      CoverageCase{"anticlockwise", {{3.2, 2.7}, {20.6, 45.3}, {60.1, 10.4}}},
                      CoverageCase{"flat top", {{5, 5}, {55, 5}, {30, 40}}},
                      CoverageCase{"flat bottom", {{30, 3}, {58.5, 44}, {2.5, 44}}},
                      CoverageCase{"thin sliver", {{1.3, 1.1}, {62.7, 46.2}, {3.9, 2.2}}},
                      CoverageCase{"past every border", {{-40, -30}, {120, 20}, {10, 90}}}),
    [](const auto& info) {
      // GoogleTest does not accept spaces in the names of parameterised tests, so they become
      // underscores.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// A half-see-through colour over black: a pixel painted twice comes out lighter, one missed
// stays black.
constexpr SDL_Color kHalfWhite{255, 255, 255, 128};

// Only pixels whose centres `covered` accepts are looked at, so it must keep clear of the outer
// outline but take in the shared edges, where a gap or an overlap would show.
void expectEveryPixelOnce(const RasterTarget& target, int width, int height, auto covered) {
  // The expected colour comes from the rasteriser's own blend on a single pixel, so the comparison
  // can be exact whatever its rounding. One coat over black gives about 128, a second about 192,
  // and a gap leaves 0.
  const SDL_Color once = [&] {
    RasterTarget probe(1, 1);
    Rasteriser raster(probe.surface());
    raster.clear(kBlack);
    raster.fillRect({0, 0, 1, 1}, kHalfWhite);
    return probe.at(0, 0);
  }();
  int painted = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!covered(x + 0.5, y + 0.5)) continue;
      ++painted;
      EXPECT_TRUE(same(target.at(x, y), once)) << x << "," << y << " is " << int(target.at(x, y).r);
    }
  // Guards against a `covered` that accepts next to nothing.
  EXPECT_GT(painted, 50);
}

struct QuadCase {
  const char* name;
  float corners[4][2];
};

class QuadSplit : public ::testing::TestWithParam<QuadCase> {};

TEST_P(QuadSplit, IsPaintedOnceEverywhere) {
  const QuadCase& q = GetParam();
  RasterTarget target(40, 40);
  auto v = [&](int i) { return RasterVertex{q.corners[i][0], q.corners[i][1], kHalfWhite}; };
  {
    Rasteriser raster(target.surface());
    raster.clear(kBlack);
    // The two triangles share the diagonal from corner 0 to corner 2 and run along it in opposite
    // directions.
    raster.fillTriangle(v(0), v(1), v(2));
    raster.fillTriangle(v(0), v(2), v(3));
  }
  auto p = [&](int i) { return Point{q.corners[i][0], q.corners[i][1]}; };
  const Point quad[4] = {p(0), p(1), p(2), p(3)};
  // Measured against the whole quad, so only the outer sides are left out and pixels on the
  // diagonal are checked. In on_pixel_centres the diagonal passes exactly through centres such as
  // (5.5, 5.5).
  expectEveryPixelOnce(target, 40, 40, [&](double x, double y) { return insideness(quad, x, y) > 0.05; });
}

// On pixel centres, the diagonal and the sides pass exactly through centres: only the fill
// rule decides who gets them.
INSTANTIATE_TEST_SUITE_P(Quads, QuadSplit,
                         ::testing::Values(QuadCase{"off_the_grid", {{4.3f, 3.7f}, {35.6f, 6.1f}, {33.2f, 36.9f}, {5.8f, 30.4f}}},
                                           QuadCase{"on_pixel_centres", {{4.5f, 4.5f}, {36.5f, 4.5f}, {36.5f, 36.5f}, {4.5f, 36.5f}}},
                                           QuadCase{"steep_on_centres", {{10.5f, 2.5f}, {30.5f, 12.5f}, {20.5f, 38.5f}, {2.5f, 20.5f}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SharedEdges, AFanOfTrianglesRoundACentreIsPaintedOnceEverywhere) {
  RasterTarget target(64, 64);
  constexpr int slices = 23;
  constexpr float radius = 27.3f;
  const RasterVertex centre{31.7f, 32.2f, kHalfWhite};
  {
    Rasteriser raster(target.surface());
    raster.clear(kBlack);
    // Neighbouring slices get their common corner from the same i, so it is the same to the last
    // bit. The last point, i = 23, comes back round to the first within float rounding.
    auto rim = [&](int i) {
      const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / slices;
      return RasterVertex{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), kHalfWhite};
    };
    for (int i = 0; i < slices; ++i) raster.fillTriangle(centre, rim(i), rim(i + 1));
  }
  // Well inside the polygon the slices make: every pixel, shared edges included, once.
  expectEveryPixelOnce(target, 64, 64, [&](double x, double y) {
    // The straight outer sides cut inside the circle, and come nearest the centre at radius *
    // cos(pi / slices), about 27.05 here against 27.3. The 0.1 keeps clear of them.
    return std::hypot(x - centre.x, y - centre.y) < radius * std::cos(std::numbers::pi / slices) - 0.1;
  });
}

// Facets a few pixels across, as a ring's come out at a phone's size, each quad of a wobbly
// grid split in two, and one large triangle beside them: small and large triangles alike
// leave no gap and no overlap along the edges they share.
TEST(SharedEdges, AMeshOfTinyFacetsIsPaintedOnceEverywhere) {
  RasterTarget target(48, 48);
  constexpr int kCells = 14;
  constexpr float kCell = 2.7f, kOrigin = 3.1f;
  auto corner = [&](int i, int j) {
    // The wobble depends on i and j alone, so every facet meeting at a grid point gets the same
    // corner. At 0.37 at most against a cell of 2.7, it cannot fold a quad over.
    const float wobble = 0.37f * std::sin(1.7f * static_cast<float>(i) + 2.3f * static_cast<float>(j));
    return RasterVertex{kOrigin + kCell * static_cast<float>(i) + wobble, kOrigin + kCell * static_cast<float>(j) - wobble, kHalfWhite};
  };
  {
    Rasteriser raster(target.surface());
    raster.clear(kBlack);
    for (int j = 0; j < kCells; ++j)
      for (int i = 0; i < kCells; ++i) {
        raster.fillTriangle(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1));
        raster.fillTriangle(corner(i, j), corner(i + 1, j + 1), corner(i, j + 1));
      }
    // Along the mesh's right side, sharing every one of its corners there.
    for (int j = 0; j < kCells; ++j) {
      // One far corner shared by all of them turns the mesh's right side, near x = 40.9, into a
      // fan that together fills one large triangle.
      const RasterVertex far{46.f, 24.f, kHalfWhite};
      raster.fillTriangle(corner(kCells, j), far, corner(kCells, j + 1));
    }
  }
  // Half a pixel in from the sides, more than the wobble of 0.37, gives 3.6 to 40.4: inside the
  // mesh wherever its outline bends.
  const float inner = kOrigin + 0.5f, outer = kOrigin + kCell * kCells - 0.5f;
  expectEveryPixelOnce(target, 48, 48, [&](double x, double y) {
    const bool inMesh = x > inner && x < outer && y > inner && y < outer;
    // Takes the pixel columns centred on 40.5 and 41.5, where the mesh meets the fan. Rows 12 to
    // 36 stay well within the fan, which narrows towards its tip at (46, 24).
    const bool againstTheLargeOnes = x >= outer && x < outer + 1.5 && y > 12.0 && y < 36.0;
    return inMesh || againstTheLargeOnes;
  });
}

TEST(SharedEdges, RectanglesMeetTrianglesWithoutGapOrOverlap) {
  RasterTarget target(40, 30);
  {
    Rasteriser raster(target.surface());
    raster.clear(kBlack);
    raster.fillRect({2.3f, 3.4f, 17.2f, 20.1f}, kHalfWhite);  // its right edge runs through pixel centres
    // The triangle's and lower rectangle's corners use the same sums as the first rectangle's far
    // sides, 19.5 and 23.5, so the shapes share those edges. Both values are pixel centres, which
    // leaves the seams to the fill rule.
    const float right = 2.3f + 17.2f, bottom = 3.4f + 20.1f;
    raster.fillTriangle({right, 3.4f, kHalfWhite}, {right + 15.f, 3.4f, kHalfWhite}, {right, bottom, kHalfWhite});
    raster.fillRect({2.3f, bottom, 17.2f, 4.f}, kHalfWhite);
  }
  expectEveryPixelOnce(target, 40, 30, [](double x, double y) {
    const double right = 2.3 + 17.2, bottom = 3.4 + 20.1;
    const bool inRect = x > 2.35 && x < right - 0.05 && y > 3.45 && y < bottom + 4 - 0.05;
    // The sum reaches 1 on the sloping side, so 0.97 stops just short of it. Starting 0.05 left of
    // the seam brings in the column centred on 19.5, which the rectangle's test leaves out.
    const bool inTriangle = x > right - 0.05 && y > 3.45 && (x - right) / 15.0 + (y - 3.4) / 20.1 < 0.97;
    return inRect || inTriangle;
  });
}

struct ClipCase {
  const char* name;
  RasterVertex a, b, c;
};

class Clipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clipping, DrawsNothingOutsideTheSurface) {
  const ClipCase& c = GetParam();
  RasterTarget target(50, 30);
  {
    Rasteriser raster(target.surface());
    raster.clear(kBlack);
    raster.fillTriangle(c.a, c.b, c.c);
    // The same corners also make a rectangle, so each case tries both shapes. Astride the bottom
    // edge, it runs from y = 25 to 31 on a surface 30 high; with a NaN corner, its x and width are
    // NaN too.
    raster.fillRect({c.a.x, c.a.y, c.b.x - c.a.x, c.c.y - c.a.y}, kHalfWhite);
  }
  // Only the border markers are checked; what lands on the surface itself is left to the coverage
  // tests.
  EXPECT_EQ(target.markersOverwritten(), 0) << c.name;
}

constexpr SDL_Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    Borders, Clipping,
    ::testing::Values(ClipCase{"over every edge", {-10, -10, kRed}, {70, -5, kGreen}, {20, 50, kBlue}},
                      ClipCase{"far beyond", {-1e6f, -1e6f, kRed}, {1e6f, -1e6f, kGreen}, {0, 1e6f, kBlue}},
                      ClipCase{"astride the right edge", {45.5f, 2, kHalfWhite}, {55, 15, kHalfWhite}, {45.5f, 28, kHalfWhite}},
                      ClipCase{"astride the bottom edge", {5, 25, kRed}, {45, 27, kGreen}, {25, 31, kBlue}},
                      ClipCase{"all outside", {-30, -30, kRed}, {-5, -30, kGreen}, {-20, -2, kBlue}},
                      ClipCase{"not a number", {NAN, 5, kRed}, {40, 5, kGreen}, {20, 20, kBlue}},
                      ClipCase{"a trillion pixels out", {-1e12f, -1e12f, kRed}, {1e12f, 10, kGreen}, {20, 1e12f, kBlue}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(Clipping, AGlyphMaskHangingOverTheCornersIsCut) {
  RasterTarget target(20, 20);
  desktop::AlphaMask mask{12, 12, std::vector<Uint8>(144, 200)};
  {
    Rasteriser raster(target.surface());
    raster.clear(kBlack);
    // A 12-pixel mask at -6 covers up to 5 and one at 14 starts there, so each corner keeps a 6 x
    // 6 piece. Columns and rows 6 to 13 stay black, which the check at (10, 10) relies on.
    for (auto [x, y] : {std::pair{-6, -6}, std::pair{14, -6}, std::pair{-6, 14}, std::pair{14, 14}})
      raster.blendMask(mask, x, y, kWhite);
  }
  EXPECT_EQ(target.markersOverwritten(), 0);
  EXPECT_GT(target.at(0, 0).r, 150);
  EXPECT_GT(target.at(19, 19).r, 150);
  EXPECT_EQ(target.at(10, 10).r, 0);
}

TEST(Clipping, APictureFarOffOrPlacedAtNoNumberDrawsNothingOutside) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(picture);
  SDL_FillRect(picture, nullptr, 0xFFFFFFFFu);
  // Places far past what an int holds, a size of almost nothing, and values that are infinite or
  // no number. C++ leaves converting an out-of-range float to an int undefined, so such values
  // need handling before they become pixel positions.
  const std::vector<SDL_FRect> places = {
      {-1e12f, -1e12f, 2e12f, 2e12f}, {-1e12f, 5, 1e12f + 10, 10}, {5, 5, 1e-30f, 1e-30f}, {NAN, 5, 10, 10},
      {5, 5, NAN, 10},                {5, 5, INFINITY, 10},        {-INFINITY, 5, 10, 10},
  };
  for (const SDL_FRect& to : places) {
    SCOPED_TRACE(std::to_string(to.x) + "," + std::to_string(to.y) + " " + std::to_string(to.w) + "x" + std::to_string(to.h));
    // A new target for each place, so an overwritten marker is reported against the place that
    // caused it.
    RasterTarget target(20, 20);
    {
      Rasteriser raster(target.surface());
      raster.clear(kBlack);
      raster.blitImage(picture, to, kWhite);
    }
    EXPECT_EQ(target.markersOverwritten(), 0);
  }
  SDL_FreeSurface(picture);
}

TEST(Shading, ColoursBlendFromEachCornerToTheMiddle) {
  RasterTarget target(80, 80);
  const RasterVertex a{2, 2, kRed}, b{78, 2, kGreen}, c{2, 78, kBlue};
  {
    Rasteriser raster(target.surface());
    raster.clear(kBlack);
    raster.fillTriangle(a, b, c);
  }
  auto near = [](const SDL_Color& p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
  };
  // The pixel's centre is (2.5, 2.5), half a pixel in from the corner on both axes, so a little
  // green and blue is already mixed in; the tolerance of 12 allows for that.
  EXPECT_TRUE(near(target.at(2, 2), 255, 0, 0, 12));
  EXPECT_TRUE(near(target.at(76, 2), 0, 255, 0, 12));
  EXPECT_TRUE(near(target.at(2, 76), 0, 0, 255, 12));
  // Halfway along the long edge: half green, half blue; a third of the way to each corner.
  EXPECT_TRUE(near(target.at(39, 39), 0, 128, 128, 12));
  // At (27.5, 27.5) green and blue each weigh 25.5 / 76, about 0.336, and red takes the rest, so
  // all three come to about 85.
  const SDL_Color middle = target.at(27, 27);
  EXPECT_TRUE(near(middle, 85, 85, 85, 12)) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
}

class PixelFormats : public ::testing::TestWithParam<Uint32> {};

TEST_P(PixelFormats, EveryByteOrderShowsTheSameColours) {
  RasterTarget target(16, 16, GetParam());
  // Stops the test before a rasteriser is built on a surface it cannot draw on.
  ASSERT_TRUE(Rasteriser::canDrawOn(target.surface()));
  {
    Rasteriser raster(target.surface());
    raster.clear({10, 20, 30, 255});
    raster.fillRect({0, 0, 8, 16}, {200, 100, 50, 255});
    raster.fillRect({8, 0, 8, 16}, {200, 100, 50, 128});
  }
  const SDL_Color solid = target.at(3, 3), blended = target.at(12, 3);
  EXPECT_EQ(std::tie(solid.r, solid.g, solid.b), std::make_tuple(Uint8(200), Uint8(100), Uint8(50)));
  // An alpha of 128 is about half: 10 + (200 - 10) * 128 / 255 is about 105, and green and blue
  // come to 60 and 40 likewise. The 2 allows for rounding in the blend.
  EXPECT_NEAR(blended.r, 105, 2);
  EXPECT_NEAR(blended.g, 60, 2);
  EXPECT_NEAR(blended.b, 40, 2);
}

INSTANTIATE_TEST_SUITE_P(ThirtyTwoBit, PixelFormats,
                         ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888,
                                           SDL_PIXELFORMAT_RGBA8888));

TEST(PixelFormats, SixteenBitSurfacesAreRefused) {
  // RGB565 packs a pixel into two bytes, while the formats accepted above take four.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(Rasteriser::canDrawOn(s));
  SDL_FreeSurface(s);
}

}  // namespace

// The two ways of finding a triangle's pixels, stepping its edges row by row and testing every
// pixel centre of a small box, must give the very same runs: small triangles take the second,
// and a seam between a small triangle and a large neighbour must stay closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "desktop/RasterCoverage.h"

namespace {

using desktop::raster::PixelBox;
using desktop::raster::SnappedCorner;

struct CoveredRun {
  int64_t y, lo, hi;
  bool operator==(const CoveredRun&) const = default;
};

std::string describe(const std::vector<CoveredRun>& runs) {
  std::string out;
  for (const CoveredRun& r : runs) out += std::to_string(r.y) + ":" + std::to_string(r.lo) + ".." + std::to_string(r.hi) + " ";
  return out.empty() ? "none" : out;
}

SnappedCorner corner(float x, float y) { return {desktop::raster::snap(x), desktop::raster::snap(y), {255, 255, 255, 255}}; }

// Both ways over the triangle, wound as the rasteriser winds it, inside `area`.
std::tuple<std::vector<CoveredRun>, std::vector<CoveredRun>> bothWays(SnappedCorner a, SnappedCorner b, SnappedCorner c, const PixelBox& area) {
  std::vector<CoveredRun> byEdges, byCentres;
  const int64_t doubled = desktop::raster::doubledArea(a, b, c);
  if (doubled == 0) return {byEdges, byCentres};
  if (doubled < 0) std::swap(b, c);
  const PixelBox box = desktop::raster::boxWithin(a, b, c, area);
  if (box.left > box.right || box.top > box.bottom) return {byEdges, byCentres};
  desktop::raster::coverByEdges(a, b, c, box, [&](int64_t y, int64_t lo, int64_t hi) { byEdges.push_back({y, lo, hi}); });
  desktop::raster::coverByCentres(a, b, c, box, [&](int64_t y, int64_t lo, int64_t hi) { byCentres.push_back({y, lo, hi}); });
  return {byEdges, byCentres};
}

// Testing four centres at a time, in as many lanes as the box needs; none when the box is too
// big for lanes or the triangle too large for their 32-bit sums.
std::vector<CoveredRun> byLanes(SnappedCorner a, SnappedCorner b, SnappedCorner c, const PixelBox& area) {
  std::vector<CoveredRun> runs;
  const int64_t doubled = desktop::raster::doubledArea(a, b, c);
  if (doubled == 0) return runs;
  if (doubled < 0) std::swap(b, c);
  const PixelBox box = desktop::raster::boxWithin(a, b, c, area);
  if (box.left > box.right || box.top > box.bottom) return runs;
  auto add = [&](int64_t y, int64_t lo, int64_t hi) { runs.push_back({y, lo, hi}); };
  EXPECT_TRUE(desktop::raster::fitsCentreLanes(a, b, c));
  EXPECT_LE(box.height(), desktop::raster::kCentreTestedRows);
  if (box.width() <= 4) desktop::raster::coverByCentreLanes<1>(a, b, c, box, add);
  else if (box.width() <= 8) desktop::raster::coverByCentreLanes<2>(a, b, c, box, add);
  else desktop::raster::coverByCentreLanes<4>(a, b, c, box, add);
  return runs;
}

constexpr PixelBox kScreen{0, 0, 63, 47};

struct SmallCase {
  const char* name;
  float corners[3][2];
  bool paintsSomething;
};

class SmallTriangles : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallTriangles, TestingEveryCentreGivesTheRunsSteppingTheEdgesGives) {
  const SmallCase& c = GetParam();
  const SnappedCorner a = corner(c.corners[0][0], c.corners[0][1]);
  const SnappedCorner b = corner(c.corners[1][0], c.corners[1][1]);
  const SnappedCorner d = corner(c.corners[2][0], c.corners[2][1]);
  for (const bool reversed : {false, true}) {
    const auto [byEdges, byCentres] = reversed ? bothWays(a, d, b, kScreen) : bothWays(a, b, d, kScreen);
    EXPECT_EQ(byCentres, byEdges) << c.name << (reversed ? " reversed" : "") << "\n centres: " << describe(byCentres)
                                  << "\n edges:   " << describe(byEdges);
    EXPECT_EQ(!byEdges.empty(), c.paintsSomething) << c.name;
    const auto lanes = reversed ? byLanes(a, d, b, kScreen) : byLanes(a, b, d, kScreen);
    EXPECT_EQ(lanes, byEdges) << c.name << (reversed ? " reversed" : "") << "\n lanes: " << describe(lanes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SmallTriangles,
    ::testing::Values(
        SmallCase{"sub_pixel_round_a_centre", {{10.3f, 10.3f}, {10.8f, 10.4f}, {10.4f, 10.8f}}, true},
        SmallCase{"sub_pixel_between_centres", {{10.6f, 10.6f}, {11.4f, 10.6f}, {10.6f, 11.4f}}, false},
        SmallCase{"one_pixel", {{4.9f, 4.9f}, {6.2f, 5.f}, {5.f, 6.2f}}, true},
        // The centre lies on the long edge, a bottom or right one: neither half takes it.
        SmallCase{"pixel_half_centre_on_its_long_edge", {{5.f, 5.f}, {6.f, 5.f}, {5.f, 6.f}}, false},
        SmallCase{"pixel_half_centre_on_its_diagonal", {{5.f, 5.f}, {6.f, 6.f}, {5.f, 6.f}}, false},
        SmallCase{"corners_on_centres", {{3.5f, 3.5f}, {9.5f, 3.5f}, {3.5f, 9.5f}}, true},
        SmallCase{"diagonal_through_centres", {{2.5f, 2.5f}, {12.5f, 12.5f}, {2.5f, 12.5f}}, true},
        SmallCase{"level_top_on_centres", {{4.5f, 6.5f}, {14.5f, 6.5f}, {9.f, 11.f}}, true},
        SmallCase{"level_bottom_on_centres", {{9.f, 2.f}, {14.5f, 8.5f}, {4.5f, 8.5f}}, true},
        SmallCase{"upright_edge_on_centres", {{7.5f, 2.f}, {7.5f, 12.f}, {13.f, 7.f}}, true},
        SmallCase{"upright_right_edge_on_centres", {{7.5f, 2.f}, {7.5f, 12.f}, {2.f, 7.f}}, true},
        SmallCase{"steep_sliver", {{20.1f, 3.2f}, {21.3f, 14.9f}, {20.4f, 3.1f}}, true},
        SmallCase{"shallow_sliver", {{3.2f, 20.1f}, {14.9f, 21.3f}, {3.1f, 20.4f}}, true},
        SmallCase{"sliver_missing_every_centre", {{3.0f, 20.6f}, {14.0f, 20.9f}, {3.0f, 20.7f}}, false},
        // Through a centre on every other row and between centres on the rest.
        SmallCase{"hairline_skipping_every_other_row", {{1.45f, 1.5f}, {7.45f, 13.5f}, {1.6f, 1.5f}}, true},
        SmallCase{"corner_off_the_left", {{-3.3f, 9.f}, {4.2f, 6.1f}, {2.7f, 13.4f}}, true},
        SmallCase{"corner_off_the_top", {{30.f, -2.6f}, {34.1f, 3.3f}, {27.2f, 4.9f}}, true},
        SmallCase{"corners_off_the_bottom_right", {{60.1f, 44.2f}, {67.9f, 46.3f}, {61.4f, 51.8f}}, true},
        SmallCase{"wholly_off_the_right", {{64.2f, 10.f}, {70.f, 12.f}, {66.f, 16.f}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmallTriangleSweep, EveryOffsetFromTheGridGivesTheSameRunsBothWays) {
  // Triangles up to a few pixels across, their corners stepped over the grid in sixteenths
  // and beyond the area's borders, both windings: a deterministic spread of what a ring's
  // facets come out as.
  uint32_t seed = 12345u;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
  };
  const PixelBox area{2, 3, 17, 14};  // a drawing area cutting through many of them
  int compared = 0, painted = 0;
  for (int i = 0; i < 20000; ++i) {
    const int32_t size = 1 + next(6 * 16);  // up to six pixels, in sixteenths
    const int32_t x = next(20 * 16), y = next(18 * 16);
    auto at = [&](int32_t dx, int32_t dy) { return SnappedCorner{x + dx, y + dy, {255, 255, 255, 255}}; };
    const SnappedCorner a = at(next(size), next(size)), b = at(next(size), next(size)), c = at(next(size), next(size));
    const auto [byEdges, byCentres] = bothWays(a, b, c, area);
    ASSERT_EQ(byCentres, byEdges) << "corners (" << a.x << "," << a.y << ") (" << b.x << "," << b.y << ") (" << c.x << ","
                                  << c.y << ") in sixteenths";
    ++compared;
    painted += !byEdges.empty();
    for (const CoveredRun& r : byEdges) {
      EXPECT_GE(r.lo, area.left);
      EXPECT_LE(r.hi, area.right);
      EXPECT_GE(r.y, area.top);
      EXPECT_LE(r.y, area.bottom);
    }
  }
  EXPECT_GT(painted, compared / 5);  // the sweep is not all misses
}

TEST(SmallTriangleSweep, TestingFourCentresAtOnceGivesTheRunsSteppingTheEdgesGives) {
  // Boxes of every width lanes take (up to sixteen pixels, so one, two and four groups of
  // lanes), from whole triangles and from larger ones cut down by the drawing area, up to
  // the largest triangle whose sums lanes hold.
  uint32_t seed = 777u;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
  };
  int painted = 0, widest = 0;
  for (int i = 0; i < 30000; ++i) {
    const int32_t reach = i % 10 == 0 ? desktop::raster::kLaneReach : 17 * 16;
    const int32_t size = 1 + next(reach - 1);
    const int32_t x = next(40 * 16), y = next(40 * 16);
    auto at = [&](int32_t dx, int32_t dy) { return SnappedCorner{x + dx, y + dy, {255, 255, 255, 255}}; };
    const SnappedCorner a = at(next(size), next(size)), b = at(next(size), next(size)), c = at(next(size), next(size));
    if (!desktop::raster::fitsCentreLanes(a, b, c)) continue;
    const int64_t left = x / 16 + next(12) - 4, top = y / 16 + next(12) - 4;  // cutting through it
    const PixelBox area{left, top, left + next(16), top + next(static_cast<int>(desktop::raster::kCentreTestedRows))};
    const auto [byEdges, byCentres] = bothWays(a, b, c, area);
    const auto lanes = byLanes(a, b, c, area);
    ASSERT_EQ(lanes, byEdges) << "corners (" << a.x << "," << a.y << ") (" << b.x << "," << b.y << ") (" << c.x << "," << c.y
                              << ") in sixteenths, area from " << left << "," << top << "\n lanes: " << describe(lanes)
                              << "\n edges: " << describe(byEdges);
    painted += !byEdges.empty();
    for (const CoveredRun& r : byEdges) widest = std::max(widest, static_cast<int>(r.hi - r.lo + 1));
  }
  EXPECT_GT(painted, 5000);
  EXPECT_EQ(widest, 16);  // the widest lanes were reached
}

}  // namespace

namespace {

// The edge bounds' division, against plain integer arithmetic, over the sums a triangle within
// the guard band can reach: exact multiples (where a product's rounding can fall either side)
// and both signs.
TEST(EdgeDivision, GivesTheFlooredQuotientAndARemainderInRange) {
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 200000; ++i) {
    const int64_t d = 16 * (1 + static_cast<int64_t>(next() % (1u << 17)));
    const int64_t magnitude = static_cast<int64_t>(next() % (int64_t(1) << 41));
    int64_t n = (next() & 1) ? -magnitude : magnitude;
    if (i % 3 == 0) n = (n / d) * d + static_cast<int64_t>(next() % 3) - 1;  // on or next to a multiple
    const auto [q, r] = desktop::raster::divideDown(n, d);
    ASSERT_EQ(q, desktop::raster::floorDiv(n, d)) << n << " / " << d;
    ASSERT_EQ(q * d + r, n);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, d);
  }
}

}  // namespace

namespace {

TEST(EdgeDivision, TheFirstCentreFromAPositionIsTheNextPixelCentreAtOrAfterIt) {
  for (int64_t snapped = -200; snapped <= 200; ++snapped) {
    const int64_t first = desktop::raster::firstCentreFrom(snapped);
    EXPECT_GE(first * 16 + 8, snapped) << snapped;
    EXPECT_LT((first - 1) * 16 + 8, snapped) << snapped;
  }
}

}  // namespace

namespace {

// Corners are snapped four positions at a time: each must land on the sixteenth snap() gives,
// halves and negative zero included, and far positions held at the same limit.
TEST(Snapping, FourAtOnceRoundEachAsOneAtATime) {
  std::vector<float> positions = {0.f, -0.f, 1e-9f, -1e-9f, 1.f / 32, -1.f / 32, 3.f / 32, -3.f / 32, 0.5f, -0.5f,
                                  1e6f, -1e6f, 1e9f, -1e9f, 1e30f, -1e30f, 4096.f + 1.f / 32, -4096.f - 1.f / 32};
  uint32_t seed = 99u;
  for (int i = 0; i < 40000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float whole = static_cast<float>(static_cast<int32_t>(seed >> 12) - (1 << 19)) / 64.f;
    positions.push_back(i % 2 ? whole : whole + 1.f / 32);  // every other one exactly half a sixteenth off
  }
  while (positions.size() % 4 != 0) positions.push_back(0.f);
  for (size_t i = 0; i < positions.size(); i += 4) {
    const desktop::raster::FourFloats four{positions[i], positions[i + 1], positions[i + 2], positions[i + 3]};
    const desktop::raster::FourInts snapped = desktop::raster::snapFour(four);
    for (size_t k = 0; k < 4; ++k) ASSERT_EQ(snapped[k], desktop::raster::snap(positions[i + k])) << positions[i + k];
  }
}

}  // namespace

namespace {

// A see-through colour is blended over a run two pixels at a time: every weight, every
// length, the same bytes as blending one pixel at a time.
TEST(RunBlending, TwoPixelsAtATimeGiveWhatOneAtATimeGives) {
  uint32_t seed = 7u;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (Uint32 weight = 0; weight <= 256; ++weight)
    for (int count = 0; count <= 9; ++count) {
      const Uint32 colour = next();
      std::vector<Uint32> under(static_cast<size_t>(count) + 1);
      for (Uint32& px : under) px = next();
      under[0] = 0xFFFFFFFFu;  // the extremes of both
      std::vector<Uint32> run = under;
      desktop::raster::OneColourBlend(colour, weight).over(run.data(), count);
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(run[static_cast<size_t>(i)], desktop::blendPixel(under[static_cast<size_t>(i)], colour, weight))
            << "weight " << weight << ", pixel " << i << " of " << count;
      EXPECT_EQ(run.back(), under.back()) << "past the run";
    }
}

}  // namespace

namespace {

// A flat run is stored without a loop for up to eight pixels and with overlapping stores past
// that: every length paints exactly its pixels, none beside them.
TEST(RunFilling, EveryLengthPaintsItsPixelsAndNoneBeside) {
  constexpr Uint32 kUnder = 0x11223344u, kColour = 0xFFA0B0C0u;
  for (size_t count = 0; count <= 40; ++count) {
    std::vector<Uint32> row(count + 8, kUnder);
    desktop::raster::fillPixels(row.data() + 4, count, kColour);
    for (size_t i = 0; i < row.size(); ++i)
      ASSERT_EQ(row[i], i >= 4 && i < 4 + count ? kColour : kUnder) << "pixel " << i << " of a run of " << count;
  }
}

// Four shaded pixels at once hold each channel's whole part within 0..255 as one pixel at a
// time does (clamped to 0..0xFFFFFF in 16.16, then shifted down), from the ends of 32 bits to
// just either side of the range, in every byte order.
TEST(ShadedLanePacking, HoldsEachChannelWithinRangeAsOnePixelAtATimeDoes) {
  const std::vector<int32_t> channels = {INT32_MIN, -300 * 65536, -65537, -65536, -1, 0, 65535, 65536,
                                         128 * 65536 + 5, 0xFFFFFF, 0x1000000, 0x1000000 + 65536, 300 * 65536, INT32_MAX};
  const desktop::PixelLayout layouts[] = {{16, 8, 0, 0xFF000000u}, {0, 8, 16, 0xFF000000u}, {24, 16, 8, 0xFFu}, {16, 8, 0, 0}};
  auto held = [](int32_t fixed) { return static_cast<Uint32>(std::clamp<int64_t>(fixed, 0, 0xFFFFFF) >> 16); };
  for (const desktop::PixelLayout& layout : layouts)
    for (size_t i = 0; i < channels.size(); ++i) {
      auto lanes = [&](size_t from) {
        desktop::raster::PixelLanes v;
        for (size_t k = 0; k < 4; ++k) v[k] = static_cast<uint32_t>(channels[(from + k) % channels.size()]);
        return v;
      };
      const desktop::raster::PixelLanes red = lanes(i), green = lanes(i + 5), blue = lanes(i + 9);
      const desktop::raster::PixelLanes px = desktop::raster::packHeldWithinRange(red, green, blue, layout);
      for (size_t k = 0; k < 4; ++k) {
        const Uint32 want = layout.pack(held(static_cast<int32_t>(red[k])), held(static_cast<int32_t>(green[k])),
                                        held(static_cast<int32_t>(blue[k])));
        ASSERT_EQ(px[k], want) << "lane " << k << " of " << i << ", red shift " << layout.redShift;
      }
    }
}

}  // namespace

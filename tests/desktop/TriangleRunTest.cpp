// A shape's triangles recorded as one command paint exactly what they paint one by one, in
// whatever band or tile they are painted again; the box round them covers every triangle
// that can paint, and corners that are no number or infinitely far harm nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RasterTarget.h"
#include "desktop/DirtyTiles.h"
#include "desktop/DisplayList.h"
#include "desktop/ListPainter.h"
#include "desktop/Rasteriser.h"
#include "desktop/TriangleRun.h"

namespace {

constexpr int kRunW = 300, kRunH = 420;
constexpr SDL_Color kRunBackground{20, 40, 60, 255};
constexpr float kNoNumber = std::numeric_limits<float>::quiet_NaN();
constexpr float kFar = std::numeric_limits<float>::infinity();

// Overlapping triangles of all sizes, some see-through, some over the borders, and a few
// with a corner that is no number or infinitely far.
desktop::CornerStore runCorners(int count) {
  // A fixed seed again, so the same corners come back on every run of a build. Centres range up to
  // 0.3 of the picture's size beyond each border, which leaves some triangles partly or wholly
  // outside.
  std::mt19937 random(77031u);
  std::uniform_real_distribution<float> x(-0.3f * kRunW, 1.3f * kRunW), y(-0.3f * kRunH, 1.3f * kRunH), spread(2.f, 90.f);
  std::uniform_int_distribution<int> channel(0, 255);
  desktop::CornerStore corners;
  for (int t = 0; t < count; ++t) {
    const float cx = x(random), cy = y(random), size = spread(random);
    // Every fourth triangle has a random alpha, shared by its three corners; the rest are solid.
    const auto alpha = static_cast<Uint8>(t % 4 == 0 ? channel(random) : 255);
    for (int k = 0; k < 3; ++k) {
      std::uniform_real_distribution<float> offset(-size, size);
      const SDL_Color c{static_cast<Uint8>(channel(random)), static_cast<Uint8>(channel(random)), static_cast<Uint8>(channel(random)), alpha};
      corners.push_back({cx + offset(random), cy + offset(random), c});
    }
    // back() is the third corner of the triangle just added. Triangles 5, 42, 79 and so on lose
    // their x to NaN, and triangles 7, 48, 89 and so on get a y of minus infinity.
    if (t % 37 == 5) corners.back().x = kNoNumber;
    if (t % 41 == 7) corners.back().y = -kFar;
  }
  return corners;
}

// The reference picture: the triangles go straight to a rasteriser in store order, with no list,
// run or tile in between.
void paintOneByOne(SDL_Surface* target, const desktop::CornerStore& corners) {
  desktop::Rasteriser raster(target);
  raster.clear(kRunBackground);
  for (size_t t = 0; t + 2 < corners.size(); t += 3) raster.fillTriangle(corners[t], corners[t + 1], corners[t + 2]);
}

// Compares red, green and blue only; a difference in alpha alone is not counted.
int pixelsApart(const RasterTarget& a, const RasterTarget& b) {
  int apart = 0;
  for (int y = 0; y < kRunH; ++y)
    for (int x = 0; x < kRunW; ++x) {
      const SDL_Color p = a.at(x, y), q = b.at(x, y);
      apart += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  return apart;
}

// Records a clear and two runs, paints them through the tiles with and without helpers, and
// compares with the plain loop. The runs must be recorded in store order, because the second
// paints over the first.
TEST(TriangleRun, OneCommandPaintsWhatItsTrianglesPaintOneByOneInEveryBand) {
  const auto store = std::make_shared<const desktop::CornerStore>(runCorners(600));
  // Two runs, so one paints over the other inside the same bands.
  const auto half = static_cast<uint32_t>(store->size() / 6 * 3);
  // Dividing by 6 before multiplying by 3 keeps the split on a whole triangle: 1800 corners give
  // 900, and an odd 601 triangles (1803 corners) would give 900 and 903. A split inside a triangle
  // would shift every corner after it into the wrong triple.
  const desktop::TriangleRun first = desktop::TriangleRun::measure(store, 0, half);
  const desktop::TriangleRun second = desktop::TriangleRun::measure(store, half, static_cast<uint32_t>(store->size()) - half);
  RasterTarget expected(kRunW, kRunH);
  paintOneByOne(expected.surface(), *store);
  for (int helpers : {0, 3}) {
    SCOPED_TRACE(std::to_string(helpers) + " helpers");
    RasterTarget painted(kRunW, kRunH);
    desktop::DisplayList list;
    desktop::DirtyTiles tiles;
    desktop::ListPainter painter(helpers);
    list.begin(kRunW, kRunH);
    const SDL_Rect whole{0, 0, kRunW, kRunH};
    list.clear(whole, kRunBackground);
    list.triangles(whole, first);
    list.triangles(whole, second);
    ASSERT_EQ(list.commands().size(), 3u) << "each run is one command";
    // The tiles are worked out from the list, so this comes after the last command is recorded and
    // before the painter uses both.
    tiles.update(list, true);
    {
      desktop::Rasteriser raster(painted.surface());
      painter.paint(raster, list, tiles);
    }
    EXPECT_EQ(pixelsApart(painted, expected), 0);
    EXPECT_EQ(painted.markersOverwritten(), 0);
  }
}

// Checks the box at two stages: the run's own float limits, which may be infinite, and the bounds
// of the recorded command, which are whole pixels kept inside the picture.
TEST(TriangleRun, TheBoxCoversWhatCanPaintAndLeavesOutWhatCannot) {
  const SDL_Color solid{200, 10, 10, 255}, clear{200, 10, 10, 0};
  struct Case {
    std::string name;
    desktop::CornerStore corners;
    bool empty;
    float minX, minY, maxX, maxY;
  };
  // Each coordinate is judged by itself. In the third case the first corner's x is NaN and is
  // passed over, giving a minX of 30, yet its y of 20 still counts as minY. In the fifth case a
  // single y of 1 is a number but no x is, so the run is empty.
  const std::vector<Case> cases = {
      {"one triangle", {{10, 20, solid}, {50, 25, solid}, {30, 70, solid}}, false, 10, 20, 50, 70},
      {"a see-through one beside it is left out",
       {{10, 20, solid}, {50, 25, solid}, {30, 70, solid}, {200, 200, clear}, {250, 210, clear}, {220, 260, clear}},
       false, 10, 20, 50, 70},
      {"a corner that is no number is passed over", {{kNoNumber, 20, solid}, {50, 25, solid}, {30, 70, solid}}, false, 30, 20, 50, 70},
      {"an infinitely far corner widens it", {{10, 20, solid}, {kFar, 25, solid}, {30, 70, solid}}, false, 10, 20, kFar, 70},
      {"nothing that can paint", {{kNoNumber, kNoNumber, solid}, {kNoNumber, 1, solid}, {kNoNumber, kNoNumber, solid}}, true, 0, 0, 0, 0},
      {"only see-through", {{10, 20, clear}, {50, 25, clear}, {30, 70, clear}}, true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto store = std::make_shared<const desktop::CornerStore>(c.corners);
    const desktop::TriangleRun run = desktop::TriangleRun::measure(store, 0, static_cast<uint32_t>(store->size()));
    desktop::DisplayList list;
    list.begin(kRunW, kRunH);
    list.triangles({0, 0, kRunW, kRunH}, run);
    EXPECT_EQ(run.empty(), c.empty);
    if (c.empty) {
      EXPECT_TRUE(list.commands().empty()) << "a run that paints nothing records nothing";
      // An empty run has no box to compare; the zeros in those cases are only there to fill the
      // fields.
      continue;
    }
    EXPECT_EQ(run.minX, c.minX);
    EXPECT_EQ(run.minY, c.minY);
    EXPECT_EQ(run.maxX, c.maxX);
    EXPECT_EQ(run.maxY, c.maxY);
    ASSERT_EQ(list.commands().size(), 1u);
    const SDL_Rect& bounds = list.commands().front().bounds;
    EXPECT_LE(bounds.x, static_cast<int>(std::max(0.f, c.minX)));
    EXPECT_LE(bounds.y, static_cast<int>(c.minY));
    // The infinite maxX is brought down to 1e6 before the cast, since converting infinity to int
    // is undefined, and then to the picture's width: the bounds must reach column 300 in that
    // case, and column 50 in the ordinary one.
    EXPECT_GE(bounds.x + bounds.w, std::min(kRunW, static_cast<int>(std::min(c.maxX, 1e6f))));
    EXPECT_GE(bounds.y + bounds.h, static_cast<int>(c.maxY));
    EXPECT_LE(bounds.x + bounds.w, kRunW) << "inside the picture";
  }
}

TEST(TriangleRun, TheFingerprintFollowsTheCorners) {
  const desktop::CornerStore corners = {{10, 20, {1, 2, 3, 255}}, {50, 25, {1, 2, 3, 255}}, {30, 70, {1, 2, 3, 255}}};
  // Every call puts its corners in a store of its own, so equal prints show that the fingerprint
  // comes from the corners' values and not from where they are kept.
  auto print = [](desktop::CornerStore c) {
    const auto store = std::make_shared<const desktop::CornerStore>(std::move(c));
    return desktop::TriangleRun::measure(store, 0, static_cast<uint32_t>(store->size())).fingerprint;
  };
  EXPECT_EQ(print(corners), print(corners));
  auto moved = corners;
  // A sixteenth of a pixel is exact in a float here (50 becomes 50.0625), so the corner really
  // moves; even a shift that small has to change the fingerprint.
  moved[1].x += 0.0625f;
  EXPECT_NE(print(moved), print(corners));
  auto recoloured = corners;
  recoloured[2].colour.g = 3;
  EXPECT_NE(print(recoloured), print(corners));
}

}  // namespace

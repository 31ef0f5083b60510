// Painting a frame's changed tiles over the last frame's picture must give the very picture a
// whole repaint gives, however the changed tiles of a band lie: far apart, near each other,
// in both rows of a band, or on both sides of a blur that has not changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RasterTarget.h"
#include "desktop/DirtyTiles.h"
#include "desktop/DisplayList.h"
#include "desktop/ListPainter.h"
#include "desktop/Rasteriser.h"

namespace {

constexpr int kPaintTile = desktop::DirtyTiles::kTile;
constexpr int kPaintW = 16 * kPaintTile, kPaintH = 10 * kPaintTile;
const SDL_Rect kPaintWhole{0, 0, kPaintW, kPaintH};
const SDL_Color kPaintRed{230, 30, 20, 255}, kPaintBlue{20, 40, 240, 255}, kPaintSeeThrough{250, 250, 10, 120};

// A square a little inside tile (c, r), so nothing of it reaches the next tile.
SDL_FRect squareIn(int c, int r) { return {c * kPaintTile + 5.f, r * kPaintTile + 5.f, kPaintTile - 10.f, kPaintTile - 10.f}; }

// Tile 3 of rows 0 and 1 blurred: what lies under it was drawn with hard edges.
const SDL_Rect kBlurred{3 * kPaintTile, 0, kPaintTile, 2 * kPaintTile};

// A backdrop with see-through bars across every band (a pixel painted twice shows), squares
// where asked, the blur, a see-through square over the blur's edge, and over tiles 9..11 of
// rows 6 and 7 as many see-through layers as asked: far more work there than anywhere else.
void paintFrame(desktop::DisplayList& list, const std::vector<SDL_Point>& squares, SDL_Color colour, int layers = 0) {
  list.begin(kPaintW, kPaintH);
  list.clear(kPaintWhole, {40, 60, 80, 255});
  for (int band = 0; band < kPaintH / kPaintTile; band += 2)
    list.rect(kPaintWhole, {3.f, band * kPaintTile + 20.f, kPaintW - 6.f, 30.f}, {200, 120, 40, 100});
  list.rect(kPaintWhole, {kBlurred.x + 7.f, 3.f, 20.f, 50.f}, kPaintBlue);
  for (const SDL_Point& tile : squares) list.rect(kPaintWhole, squareIn(tile.x, tile.y), colour);
  list.readBack(kPaintWhole, kBlurred, 3, [](desktop::Rasteriser& r) { r.blurArea(kBlurred, 5); });
  list.rect(kPaintWhole, {kBlurred.x - 6.f, 40.f, 12.f, 12.f}, kPaintSeeThrough);
  for (int k = 0; k < layers; ++k)
    list.rect(kPaintWhole, {9.f * kPaintTile + k % 5, 6.f * kPaintTile + k % 7, 3.f * kPaintTile - 5.f, 2.f * kPaintTile - 7.f},
              {static_cast<Uint8>(colour.r + k), colour.g, colour.b, 40});
}

int pixelsDiffering(const RasterTarget& a, const RasterTarget& b) {
  int differing = 0;
  for (int y = 0; y < kPaintH; ++y)
    for (int x = 0; x < kPaintW; ++x) {
      const SDL_Color p = a.at(x, y), q = b.at(x, y);
      differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
    }
  return differing;
}

struct ChangeCase {
  std::string what;
  std::vector<SDL_Point> before, after;  // tiles with a square in them
  int64_t painted;                       // pixels the changed-tiles paint covers
};

TEST(ListPainter, ChangedTilesPaintedOverTheLastFrameGiveTheWholeRepaintsPicture) {
  constexpr int64_t kTilePixels = int64_t{kPaintTile} * kPaintTile;
  const int64_t blurredTiles = 2;
  const std::vector<ChangeCase> cases = {
      {"two changes far apart in one band are painted as two pieces", {{1, 2}}, {{14, 3}}, 2 * kTilePixels},
      {"changes one clean tile apart are painted as one piece", {{6, 4}}, {{8, 4}}, 3 * kTilePixels},
      {"changes in both rows of a band, apart across, paint the rows between", {{6, 4}}, {{7, 5}}, 4 * kTilePixels},
      {"changes on both sides of a blur that did not change leave it as it was", {{2, 0}}, {{4, 0}}, 2 * kTilePixels},
      {"a change under the blur paints all of it again", {{2, 0}}, {{3, 1}}, (1 + blurredTiles) * kTilePixels},
  };
  for (int helpers : {0, 2}) {
    for (const ChangeCase& c : cases) {
      SCOPED_TRACE(c.what + ", " + std::to_string(helpers) + " helpers");
      desktop::DisplayList list;
      desktop::DirtyTiles tiles;
      desktop::ListPainter painter(helpers);
      RasterTarget changed(kPaintW, kPaintH), whole(kPaintW, kPaintH);
      paintFrame(list, c.before, kPaintRed);
      tiles.update(list, true);
      {
        desktop::Rasteriser raster(changed.surface());
        painter.paint(raster, list, tiles);
      }
      paintFrame(list, c.after, kPaintRed);
      tiles.update(list, false);
      ASSERT_FALSE(tiles.everything());
      {
        desktop::Rasteriser raster(changed.surface());
        painter.paint(raster, list, tiles);
      }
      EXPECT_EQ(painter.pixelsPainted(), c.painted);
      tiles.update(list, true);
      {
        desktop::Rasteriser raster(whole.surface());
        painter.paint(raster, list, tiles);
      }
      EXPECT_EQ(pixelsDiffering(changed, whole), 0);
      EXPECT_EQ(changed.markersOverwritten(), 0);
    }
  }
}

// Many changes at once go out to the helpers as pieces, heaviest first, the heaviest cut into
// strips; every piece is painted once, and only with the commands before each read-back step
// until it has run.
TEST(ListPainter, ManyChangesSharedOutAmongHelpersGiveTheWholeRepaintsPicture) {
  std::vector<SDL_Point> before, after;
  for (int r = 0; r < 10; ++r)
    for (int c = r % 2; c < 16; c += 2) (c * 7 + r) % 3 ? before.push_back({c, r}) : after.push_back({c, r});
  for (int helpers : {0, 1, 3}) {
    SCOPED_TRACE(std::to_string(helpers) + " helpers");
    desktop::DisplayList list;
    desktop::DirtyTiles tiles;
    desktop::ListPainter painter(helpers);
    RasterTarget changed(kPaintW, kPaintH), whole(kPaintW, kPaintH);
    paintFrame(list, before, kPaintRed, 120);
    tiles.update(list, true);
    {
      desktop::Rasteriser raster(changed.surface());
      painter.paint(raster, list, tiles);
    }
    paintFrame(list, after, kPaintBlue, 120);
    tiles.update(list, false);
    ASSERT_FALSE(tiles.everything());
    ASSERT_GT(tiles.changedTiles(), 48) << "enough for the helpers to be woken";
    {
      desktop::Rasteriser raster(changed.surface());
      painter.paint(raster, list, tiles);
    }
    tiles.update(list, true);
    {
      desktop::Rasteriser raster(whole.surface());
      painter.paint(raster, list, tiles);
    }
    EXPECT_EQ(pixelsDiffering(changed, whole), 0);
  }
}

}  // namespace

// A piece of the picture is painted from the last command that hides everything below it
// there, so that command must truly set every pixel of the piece: a clear, an opaque triangle
// round it, or the two triangles of an opaque face. Anything that lets a pixel through (a
// see-through corner, a clip, an edge or a diagonal crossing the piece) must say no, and
// painting from there must give the picture painting everything gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RasterTarget.h"
#include "desktop/DirtyTiles.h"
#include "desktop/DisplayList.h"
#include "desktop/ListPainter.h"
#include "desktop/TriangleRun.h"

namespace {

constexpr int kHidingW = 256, kHidingH = 192;
const SDL_Rect kHidingWhole{0, 0, kHidingW, kHidingH};
const SDL_Color kFace{200, 120, 40, 255};

desktop::RasterVertex corner(float x, float y, SDL_Color colour = kFace) { return {x, y, colour}; }

// The quad's two triangles, sharing the edge from its first corner to its third.
std::vector<desktop::RasterVertex> face(desktop::RasterVertex a, desktop::RasterVertex b, desktop::RasterVertex c,
                                        desktop::RasterVertex d) {
  return {a, b, c, a, c, d};
}

struct HidingCase {
  std::string what;
  std::vector<desktop::RasterVertex> corners;  // one run of triangles
  SDL_Rect clip;
  SDL_Rect area;
  bool hides;
};

TEST(HiddenBelow, OnlyWhatSetsEveryPixelOfTheAreaHidesWhatIsBelowIt) {
  // A face with a diagonal from (-300, 400) to (500, -100) crossing the whole picture.
  const auto slanted = face(corner(-300, 400), corner(-200, -100), corner(500, -100), corner(400, 400));
  // The same quad wound the other way, so split along its other diagonal.
  const auto turnedBack = face(corner(400, 400), corner(500, -100), corner(-200, -100), corner(-300, 400));
  const SDL_Color seeThrough{200, 120, 40, 254};
  const std::vector<HidingCase> cases = {
      {"a face round the area, across its diagonal", slanted, kHidingWhole, {0, 64, 256, 64}, true},
      {"one triangle of it round the area", slanted, kHidingWhole, {0, 0, 32, 32}, true},
      {"the face wound the other way, across its diagonal", turnedBack, kHidingWhole, {0, 64, 256, 64}, true},
      {"one triangle of it wound the other way round the area", turnedBack, kHidingWhole, {0, 0, 32, 32}, true},
      {"the face's edge crossing the area", face(corner(-10, -10), corner(300, -10), corner(300, 100.2f), corner(-10, 100.2f)),
       kHidingWhole, {0, 64, 64, 64}, false},
      {"the face's edge just past the area's last centres", face(corner(-10, -10), corner(300, -10), corner(300, 128.f), corner(-10, 128.f)),
       kHidingWhole, {0, 64, 64, 64}, true},
      {"a see-through corner", face(corner(-300, 400, seeThrough), corner(-200, -100), corner(500, -100), corner(400, 400)),
       kHidingWhole, {0, 64, 64, 64}, false},
      {"drawn inside a smaller clip", slanted, {0, 0, 128, 192}, {64, 64, 128, 64}, false},
      {"two triangles that share no edge", {corner(-50, -50), corner(300, -50), corner(-50, 300), corner(300, 300), corner(300, 0),
                                            corner(0, 300)},
       kHidingWhole, {100, 100, 64, 64}, false},
  };
  for (const HidingCase& c : cases) {
    SCOPED_TRACE(c.what);
    desktop::DisplayList list;
    list.begin(kHidingW, kHidingH);
    auto store = std::make_shared<desktop::CornerStore>(c.corners);
    list.triangles(c.clip, desktop::TriangleRun::measure(store, 0, static_cast<uint32_t>(store->size())));
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.hidesBelow(list.commands().front(), c.area), c.hides);
  }
  desktop::DisplayList cleared;
  cleared.begin(kHidingW, kHidingH);
  cleared.clear(kHidingWhole, {0, 0, 0, 0});
  cleared.clear({0, 0, 100, 100}, {0, 0, 0, 0});
  EXPECT_TRUE(cleared.hidesBelow(cleared.commands()[0], {10, 10, 200, 100})) << "a clear sets every pixel, whatever its colour";
  EXPECT_FALSE(cleared.hidesBelow(cleared.commands()[1], {10, 10, 200, 100})) << "but only inside its own area";
}

// A changed tile under an opaque face and a see-through stripe over it: painting from the face
// leaves out what is below it and nothing else.
TEST(HiddenBelow, PaintingChangedTilesFromTheFaceGivesTheWholeRepaintsPicture) {
  auto record = [](desktop::DisplayList& list, SDL_Color under) {
    list.begin(kHidingW, kHidingH);
    list.clear(kHidingWhole, {10, 20, 30, 255});
    list.rect(kHidingWhole, {40, 40, 50, 50}, under);
    auto store = std::make_shared<desktop::CornerStore>(face(corner(-300, 400), corner(-200, -100), corner(500, -100), corner(400, 400)));
    list.triangles(kHidingWhole, desktop::TriangleRun::measure(store, 0, static_cast<uint32_t>(store->size())));
    list.rect(kHidingWhole, {0, 50, 256, 20}, {255, 255, 255, 90});
  };
  desktop::DisplayList before, after;
  record(before, {250, 0, 0, 255});
  record(after, {0, 250, 0, 255});  // changes the tiles under the face, though nothing shows it
  RasterTarget changed(kHidingW, kHidingH), whole(kHidingW, kHidingH);
  desktop::DirtyTiles tiles, everything;
  desktop::ListPainter painter(0);
  for (RasterTarget* target : {&changed, &whole}) {
    tiles.update(before, true);
    desktop::Rasteriser raster(target->surface());
    painter.paint(raster, before, tiles);
  }
  tiles.update(after, false);
  ASSERT_GT(tiles.changedTiles(), 0);
  everything.update(after, true);
  {
    desktop::Rasteriser raster(changed.surface());
    painter.paint(raster, after, tiles);
  }
  EXPECT_GT(painter.commandsHidden(), 0) << "the clear and the square under the face are left out";
  {
    desktop::Rasteriser raster(whole.surface());
    painter.paint(raster, after, everything);
  }
  int differing = 0;
  for (int y = 0; y < kHidingH; ++y)
    for (int x = 0; x < kHidingW; ++x) {
      const SDL_Color p = changed.at(x, y), q = whole.at(x, y);
      differing += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(changed.markersOverwritten(), 0);
}

}  // namespace

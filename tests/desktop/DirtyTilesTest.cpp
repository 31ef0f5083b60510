// Which tiles a frame paints again, told from its display list against the last frame's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "desktop/DirtyTiles.h"
#include "desktop/DisplayList.h"
#include "desktop/TriangleRun.h"

namespace {

// A picture of 8 by 6 tiles. Sizes come from kTile so that expectations can be written as tile
// numbers.
constexpr int kListW = 8 * desktop::DirtyTiles::kTile, kListH = 6 * desktop::DirtyTiles::kTile, kTileSize = desktop::DirtyTiles::kTile;
const SDL_Rect kListWhole{0, 0, kListW, kListH};
const SDL_Color kListRed{255, 0, 0, 255}, kListBlue{0, 0, 255, 255}, kListGrey{90, 90, 90, 255}, kVeil{0, 0, 0, 100};

using ListFrame = std::function<void(desktop::DisplayList&)>;
using TileSet = std::set<std::pair<int, int>>;  // column, row

// A square a little inside tile (c, r), so its slack stays inside the tile too.
SDL_FRect squareInTile(int c, int r) { return {c * kTileSize + 4.f, r * kTileSize + 4.f, kTileSize - 8.f, kTileSize - 8.f}; }

// Records two frames in turn into the same list and returns the tiles that the second update
// reports. The first update only gives the second something to compare with. Only the second frame
// may have another size, and the loops ask for rows and columns afterwards, so tiles added by a
// larger picture are counted.
TileSet tilesChangedBetween(const ListFrame& first, const ListFrame& second, int width = kListW, int height = kListH) {
  desktop::DisplayList list;
  desktop::DirtyTiles tiles;
  list.begin(kListW, kListH);
  first(list);
  tiles.update(list, false);
  list.begin(width, height);
  second(list);
  tiles.update(list, false);
  TileSet out;
  for (int r = 0; r < tiles.rows(); ++r)
    for (int c = 0; c < tiles.columns(); ++c)
      if (tiles.changed(c, r)) out.insert({c, r});
  return out;
}

// The defaults give the 48 tiles of the usual picture; a resized one passes its own counts.
TileSet allTiles(int columns = kListW / kTileSize, int rows = kListH / kTileSize) {
  TileSet out;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) out.insert({c, r});
  return out;
}

// One triangle a little inside tile (c, r), known by a fingerprint that does not tell where
// it is, as a shape known by what decided its corners may be.
desktop::TriangleRun sameShapeInTile(int c, int r) {
  const SDL_FRect s = squareInTile(c, r);
  auto store = std::make_shared<desktop::CornerStore>(
      desktop::CornerStore{{s.x, s.y, kListRed}, {s.x + s.w, s.y, kListRed}, {s.x, s.y + s.h, kListRed}});
  // Both places pass the same constant, so a comparison resting on the fingerprint alone would
  // find no change. The table's case expects the old and the new tile, so where the shape lies has
  // to count as well.
  return desktop::TriangleRun::measure(store, 0, 3, 0x5A4E5A4Eull);
}

// Two frames as functions that record them, and the tiles that must be painted again between them.
// The functions run only in the loop at the end of the test, so what they capture by reference
// must live until then.
struct TileCase {
  const char* what;
  ListFrame first, second;
  TileSet expected;
};

TEST(DirtyTiles, PaintsAgainExactlyWhereTheCommandsOverAPixelChanged) {
  // Used by both frames of a case, so tiles without a shape still hold an equal command, and a
  // difference comes from what the case adds, reorders or replaces.
  auto backdrop = [](desktop::DisplayList& l) { l.clear(kListWhole, kListGrey); };
  // A moved shape must give two tiles, the one it left and the one it entered; forgetting the
  // first would leave a ghost behind. In the clip case both clips contain the whole square, so its
  // pixels are the same, yet its tile is expected because the clip is part of the command. The
  // triangle is given in pixels and not in tiles: it needs x 40 in column 1, x 90 in column 2 and
  // y 40 to 60 in row 1, so another kTile may call for new numbers.
  const std::vector<TileCase> cases = {
      {"the same frame again", [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(2, 2), kListRed); },
       [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(2, 2), kListRed); }, {}},
      {"a square moved", [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(1, 1), kListRed); },
       [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(4, 3), kListRed); }, {{1, 1}, {4, 3}}},
      {"a square recoloured", [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(5, 0), kListRed); },
       [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(5, 0), kListBlue); }, {{5, 0}}},
      {"a square gone", [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(0, 5), kListRed); }, backdrop, {{0, 5}}},
      {"two squares swap their order where they overlap",
       [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(3, 3), kListRed); l.rect(kListWhole, squareInTile(3, 3), kListBlue); },
       [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(3, 3), kListBlue); l.rect(kListWhole, squareInTile(3, 3), kListRed); }, {{3, 3}}},
      {"a triangle across two tiles moved by a fraction of a pixel",
       [&](auto& l) { backdrop(l); l.triangle(kListWhole, {40.f, 40.f, kListRed}, {90.f, 40.f, kListRed}, {40.f, 60.f, kListRed}); },
       [&](auto& l) { backdrop(l); l.triangle(kListWhole, {40.25f, 40.f, kListRed}, {90.f, 40.f, kListRed}, {40.f, 60.f, kListRed}); },
       {{1, 1}, {2, 1}}},
      {"the same square drawn inside a different clip",
       [&](auto& l) { backdrop(l); l.rect({0, 0, kListW, kListH / 2}, squareInTile(6, 1), kListRed); },
       [&](auto& l) { backdrop(l); l.rect({0, 0, kListW, kListH - 1}, squareInTile(6, 1), kListRed); }, {{6, 1}}},
      {"a shape known by the same fingerprint drawn elsewhere",
       [&](auto& l) { backdrop(l); l.triangles(kListWhole, sameShapeInTile(1, 1)); },
       [&](auto& l) { backdrop(l); l.triangles(kListWhole, sameShapeInTile(4, 3)); }, {{1, 1}, {4, 3}}},
      // Layers over the whole picture come first, then smaller ones, then a veil over it all.
      {"two whole-picture layers swap their order",
       [&](auto& l) { backdrop(l); l.rect(kListWhole, {0.f, 0.f, kListW, kListH}, kVeil); l.rect(kListWhole, squareInTile(2, 2), kListRed); },
       [&](auto& l) { l.rect(kListWhole, {0.f, 0.f, kListW, kListH}, kVeil); backdrop(l); l.rect(kListWhole, squareInTile(2, 2), kListRed); },
       allTiles()},
      {"a square under a whole-picture veil moved",
       [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(1, 1), kListRed); l.rect(kListWhole, {0.f, 0.f, kListW, kListH}, kVeil); },
       [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(4, 3), kListRed); l.rect(kListWhole, {0.f, 0.f, kListW, kListH}, kVeil); },
       {{1, 1}, {4, 3}}},
      {"a whole-picture layer recoloured, a square over it moved",
       [&](auto& l) { backdrop(l); l.rect(kListWhole, squareInTile(0, 0), kListRed); },
       [&](auto& l) { l.clear(kListWhole, kListBlue); l.rect(kListWhole, squareInTile(1, 0), kListRed); }, allTiles()},
  };
  // Each case gets a fresh list and fresh tiles inside the helper, so their order in the table
  // does not matter.
  for (const TileCase& c : cases) EXPECT_EQ(tilesChangedBetween(c.first, c.second), c.expected) << c.what;
}

TEST(DirtyTiles, AChangeUnderABlurPaintsTheWholeBlurredAreaAgainButNotWhatIsDrawnAboveIt) {
  // Covers 8 of the 48 tiles.
  const SDL_Rect blurred{0, 0, 4 * kTileSize, 2 * kTileSize};  // tiles 0..3 of rows 0 and 1
  auto frame = [&](int square, SDL_Color above) {
    // Copies its captures, because the returned function runs after square and above have gone out
    // of scope.
    return [=](desktop::DisplayList& l) {
      l.clear(kListWhole, kListGrey);
      l.rect(kListWhole, squareInTile(square, 0), kListRed);
      // The read-back gets the same arguments and an empty painter in every frame, so a change
      // reported for its area can only come from what was drawn before it.
      l.readBack(kListWhole, blurred, 7, [](desktop::Rasteriser&) {});
      l.rect(kListWhole, squareInTile(6, 4), above);
    };
  };
  TileSet area;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) area.insert({c, r});
  // The square moves from tile (1, 0) to (2, 0), yet all 8 tiles are expected: a blur spreads its
  // input, so a change anywhere under it can alter any pixel it writes.
  EXPECT_EQ(tilesChangedBetween(frame(1, kListRed), frame(2, kListRed)), area) << "moved under the blur";
  // Tile (6, 4) is drawn after the read-back and lies outside its area, so it must not drag the
  // blurred tiles along.
  EXPECT_EQ(tilesChangedBetween(frame(1, kListRed), frame(1, kListBlue)), (TileSet{{6, 4}})) << "changed outside it";
  // The square leaves tile (1, 0) under the blur and arrives at (5, 0) beside it, which makes the
  // 8 blurred tiles and one more.
  TileSet moved = area;
  moved.insert({5, 0});
  EXPECT_EQ(tilesChangedBetween(frame(1, kListRed), frame(5, kListRed)), moved) << "left from under it";
}

TEST(DirtyTiles, ANewSizeOrMostOfThePictureChangedPaintsEverything) {
  auto square = [](int c) { return [=](desktop::DisplayList& l) { l.clear(kListWhole, kListGrey); l.rect(kListWhole, squareInTile(c, 0), kListRed); }; };
  // Both frames draw the same things, so only the size differs. One more row of tiles makes 8 by
  // 7, and all 56 must be painted, since nothing of the old picture can be kept.
  EXPECT_EQ(tilesChangedBetween(square(1), square(1), kListW, kListH + kTileSize), allTiles(kListW / kTileSize, kListH / kTileSize + 1)) << "resized";
  auto recoloured = [](SDL_Color c) { return [=](desktop::DisplayList& l) { l.clear(kListWhole, c); }; };
  EXPECT_EQ(tilesChangedBetween(recoloured(kListGrey), recoloured(kListBlue)), allTiles()) << "a flash over the whole screen";
}

// A screen at rest for a few frames, then changed, then at rest again: the frames at rest
// change nothing, and each change is told against the frame just before it.
TEST(DirtyTiles, FramesAtRestChangeNothingAndTheChangeAfterThemIsToldAgainstTheLastOne) {
  // Lies in row 0 while the square moves in row 3, so the read-back must never add its own tiles
  // to the expected sets.
  const SDL_Rect blurred{0, 0, 2 * kTileSize, kTileSize};
  auto frame = [&](int square) {
    return [=](desktop::DisplayList& l) {
      l.clear(kListWhole, kListGrey);
      l.rect(kListWhole, squareInTile(square, 3), kListRed);
      l.readBack(kListWhole, blurred, 7, [](desktop::Rasteriser&) {});
    };
  };
  // The square's column in each frame, and the tiles expected. The first frame has nothing before
  // it and so paints everything. In the fifth the square stays at 4: measured against the third
  // frame, where it was at 1, it would wrongly report two tiles.
  const std::vector<std::pair<int, TileSet>> frames = {
      {1, allTiles()}, {1, {}}, {1, {}}, {4, {{1, 3}, {4, 3}}}, {4, {}}, {1, {{1, 3}, {4, 3}}}, {1, {}}};
  // One list and one set of tiles serve all seven frames, because what is carried from one update
  // to the next is the point of the test.
  desktop::DisplayList list;
  desktop::DirtyTiles tiles;
  for (size_t i = 0; i < frames.size(); ++i) {
    list.begin(kListW, kListH);
    frame(frames[i].first)(list);
    tiles.update(list, false);
    TileSet changed;
    for (int r = 0; r < tiles.rows(); ++r)
      for (int c = 0; c < tiles.columns(); ++c)
        if (tiles.changed(c, r)) changed.insert({c, r});
    EXPECT_EQ(changed, frames[i].second) << "frame " << i;
  }
}

TEST(DirtyTiles, ChangedAreasCoverEveryChangedTileOnceInFewRectangles) {
  desktop::DisplayList list;
  desktop::DirtyTiles tiles;
  list.begin(kListW, kListH);
  list.clear(kListWhole, kListGrey);
  // Without this first update the next one would have no earlier frame to compare with, and
  // everything would count as changed.
  tiles.update(list, false);
  list.begin(kListW, kListH);
  list.clear(kListWhole, kListGrey);
  list.rect(kListWhole, {kTileSize + 4.f, kTileSize + 4.f, 2 * kTileSize - 8.f, 3 * kTileSize - 8.f}, kListRed);  // tiles 1..2 of rows 1..3
  tiles.update(list, false);
  const auto areas = tiles.areas();
  // Six tiles in a solid block must come out as one rectangle; one per row would give three, and
  // one per tile six.
  ASSERT_EQ(areas.size(), 1u);
  // Areas are in pixels and end on tile edges: the square starts 4 pixels inside column 1, but its
  // area starts at the column's edge.
  EXPECT_EQ(areas[0].x, kTileSize);
  EXPECT_EQ(areas[0].y, kTileSize);
  EXPECT_EQ(areas[0].w, 2 * kTileSize);
  EXPECT_EQ(areas[0].h, 3 * kTileSize);
}

}  // namespace

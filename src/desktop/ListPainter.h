#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/DirtyTiles.h"
#include "desktop/DisplayList.h"
#include "desktop/Rasteriser.h"
#include "desktop/WorkCrew.h"

namespace desktop {

// Paints a frame's display list over the changed tiles only, a band of tile rows at a time:
// each piece of a band is painted with its commands while its pixels sit in the cache, and a
// few cores paint pieces side by side, the heaviest first. A read-back step (a blur) waits
// for everything before it to be painted, and runs alone over its whole area.
class ListPainter {
 public:
  explicit ListPainter(int helpers) : crew_(std::make_shared<WorkCrew>(helpers)) {}
  // Paints on a crew shared with other work of the frame.
  explicit ListPainter(std::shared_ptr<WorkCrew> crew) : crew_(std::move(crew)) {}
  void paint(Rasteriser& raster, const DisplayList& list, const DirtyTiles& tiles);
  // The pixels the last paint covered, changed or not.
  int64_t pixelsPainted() const;
  // The commands the last paint left out, summed over its pieces, as hidden there by a later one.
  int64_t commandsHidden() const;

  // Changed tiles of a band closer together than this, across, are painted as one piece: a
  // command reaching into both is set up once, and the few clean pixels between cost less.
  static constexpr int kMergeGap = DirtyTiles::kTile;
  static constexpr int kTileRowsPerBand = 2;

 private:
  // A rectangle of the picture painted on its own, with the commands that reach into it.
  struct Piece {
    SDL_Rect area;
    std::vector<uint32_t> commands;
    size_t next = 0;  // the first of them not yet painted
    size_t hidden = 0;  // of them, the first few, hidden by a later one
    int64_t work = 0;
  };
  void planAreas(const DisplayList& list, const DirtyTiles& tiles);
  void planBand(const DirtyTiles& tiles, int firstRow, int lastRow);
  void addPiece(const SDL_Rect& area);
  void sort(const DisplayList& list, int threads);
  void take(const DisplayList& list, Piece& piece, uint32_t command);
  void splitHeavy(const DisplayList& list, int threads);
  void paintPiece(Rasteriser& raster, const DisplayList& list, Piece& piece, uint32_t end);
  // Starts each piece at the last of its commands that hides everything below it there
  // (before any read-back step, which reads what is below).
  void skipHidden(const DisplayList& list);

  static constexpr int kTilesForOneThread = 12;
  // No piece is left with more than a thread's share of the work divided by this, unless
  // cutting it would make strips thinner than kLeastStrip rows: a whole share, so that the
  // heaviest piece no longer decides alone when the last thread is done. Cutting further
  // (half shares) sets up the commands across the cuts again for more than it gains, the
  // helpers being at work from the round's start.
  static constexpr int kPiecesPerThread = 1;
  static constexpr int kLeastStrip = 8;

  std::shared_ptr<WorkCrew> crew_;
  std::vector<Piece> pieces_;      // kept from frame to frame so their lists are reused
  size_t pieceCount_ = 0;          // of them, this frame's
  std::vector<size_t> bandPieces_;  // per band: its first piece; one more at the end
  std::vector<size_t> order_;       // this frame's pieces, heaviest first
  std::vector<SDL_Rect> readBacks_, spans_;
  std::vector<uint32_t> parent_;  // the commands of a piece being cut
};

}  // namespace desktop

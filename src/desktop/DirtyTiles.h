#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "desktop/DisplayList.h"

namespace desktop {

// The picture as square tiles, each with a fingerprint of the commands that reach into it, in
// order. A tile whose fingerprint is the one it had last frame shows the same pixels, so
// only the others are painted again and presented. A command that reads what is under it
// (a blur) takes in the fingerprints of every tile of its area, and any tile of its area
// painted again has the whole area painted again, as the step needs all of it.
class DirtyTiles {
 public:
  static constexpr int kTile = 32;
  // Past this share of changed tiles the whole picture is painted: a few large areas beat
  // many small ones.
  static constexpr double kMostOfThePicture = 0.6;

  // This frame's tiles from its commands; every tile is changed when `everything` is asked
  // for or the picture's size is new.
  void update(const DisplayList& list, bool everything);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  bool changed(int column, int row) const { return changed_[index(column, row)] != 0; }
  bool changedWithin(const SDL_Rect& pixels) const;
  bool everything() const { return everything_; }
  // Runs of changed tiles along tile row `row`, in pixels: x and width.
  const std::vector<SDL_Rect>& spans(int row) const { return spans_[static_cast<size_t>(row)]; }
  // The changed area as few rectangles, inside the picture.
  std::vector<SDL_Rect> areas() const;
  int changedTiles() const { return changedCount_; }

 private:
  size_t index(int column, int row) const { return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column); }
  struct TileRange {
    int c0, r0, c1, r1;  // inclusive
  };
  TileRange tilesOf(const SDL_Rect& pixels) const;
  void fingerprintTiles(const DisplayList& list, size_t count);
  bool sameCommandsAsLast(const DisplayList& list);
  void spreadOverReadBacks(const DisplayList& list);
  void makeSpans();

  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  std::vector<uint64_t> current_, previous_;  // previous_: the tiles before the last change, read only to find it
  // The last frame's commands, as far as the tiles go: what each paints and where.
  struct SeenCommand {
    uint64_t fingerprint;
    SDL_Rect bounds;
    bool operator==(const SeenCommand& o) const {
      return fingerprint == o.fingerprint && bounds.x == o.bounds.x && bounds.y == o.bounds.y && bounds.w == o.bounds.w && bounds.h == o.bounds.h;
    }
  };
  std::vector<SeenCommand> seen_;
  std::vector<uint8_t> changed_;
  std::vector<std::vector<SDL_Rect>> spans_;
  int changedCount_ = 0;
  bool everything_ = true;
};

}  // namespace desktop

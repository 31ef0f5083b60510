#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/MaskLayer.h"
#include "desktop/Rasteriser.h"
#include "desktop/TriangleRun.h"

namespace desktop {

// One frame's drawing written down instead of painted: every call a Rasteriser got, with the
// pixels it can touch and a fingerprint of everything that decides their colours. Two frames
// whose commands over a pixel are the same, in the same order, paint it the same, so the
// lists say what changed without knowing what was drawn; and the list paints any part of the
// picture again on request. What a command needs to paint later (glyphs, borrowed pictures,
// pixels) is copied or held, so it may outlive whatever the drawing code handed over.
class DisplayList {
 public:
  enum class Kind : uint8_t { Clear, Rect, Triangle, Triangles, Mask, Image, ReadBack };
  struct Command {
    Kind kind;
    bool clipped;     // drawn inside a smaller area than the whole picture
    SDL_Rect bounds;  // every pixel it may change, inside the clip
    SDL_Rect clip;
    uint64_t fingerprint;
    uint32_t payload;  // index into the store of its kind
  };

  DisplayList() = default;
  ~DisplayList();
  DisplayList(const DisplayList&) = delete;
  DisplayList& operator=(const DisplayList&) = delete;

  // Forgets the last frame's commands and lets go of what they held.
  void begin(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Command>& commands() const { return commands_; }
  // The masks of this frame held as kept layers rather than copied.
  size_t layersHeld() const;

  // What a recording Rasteriser passes on; `clip` is its drawing area.
  void clear(const SDL_Rect& clip, SDL_Color colour);
  void rect(const SDL_Rect& clip, const SDL_FRect& rect, SDL_Color colour);
  void triangle(const SDL_Rect& clip, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
  // A whole shape's triangles as one command, over the box round them all, told apart by
  // the run's own fingerprint; its corners are held, not copied.
  void triangles(const SDL_Rect& clip, const TriangleRun& run);
  // The same for a run whose store something given to hold() keeps alive: nothing is counted
  // for the command itself.
  void heldTriangles(const SDL_Rect& clip, const TriangleRun& run);
  // Keeps `keeper` (whatever keeps the stores of runs recorded with heldTriangles) until the
  // next begin.
  void hold(std::shared_ptr<const void> keeper);
  void mask(const SDL_Rect& clip, const AlphaMask& mask, int x, int y, SDL_Color colour);
  // A kept layer is held, not copied, and known by its number: recording one costs the same
  // whatever its size.
  void layer(const SDL_Rect& clip, SharedMask layer, int x, int y, SDL_Color colour);
  void image(const SDL_Rect& clip, SDL_Surface* image, const SDL_FRect& to, SDL_Color tint);
  // A step that reads what is drawn inside the area before it paints there (a blur), or that
  // paints the whole area or nothing (pixels copied in): it runs when the list is painted,
  // over the whole area at once. `key` stands for everything that decides what it paints.
  void readBack(const SDL_Rect& clip, const SDL_Rect& area, uint64_t key, std::function<void(Rasteriser&)> step);

  // Paints one command on a painting rasteriser, inside that rasteriser's drawing area.
  void replay(const Command& command, Rasteriser& raster) const;
  // Whether the command on its own sets every pixel of `area` to an opaque colour, so that
  // nothing painted there before it shows: a clear, or one opaque triangle of a few, or two
  // that share an edge (a face of a box), reaching well over the whole area. Anything else
  // says no.
  bool hidesBelow(const Command& command, const SDL_Rect& area) const;
  // How many triangles the command fills, wherever they fall: a guess at its work.
  uint32_t trianglesIn(const Command& command) const {
    if (command.kind == Kind::Triangles) return runs_[command.payload].count / 3;
    return command.kind == Kind::Triangle ? 1 : 0;
  }

 private:
  struct RectPayload {
    SDL_FRect rect;
    SDL_Color colour;
  };
  struct TrianglePayload {
    RasterVertex a, b, c;
  };
  // A run's corners, kept alive by a store or keeper in held_.
  struct RunPayload {
    const CornerStore* store;
    uint32_t first, count;
    const RasterVertex* begin() const { return store->data() + first; }
    const RasterVertex* end() const { return begin() + count; }
  };
  struct MaskPayload {
    SharedMask shared;  // a kept layer, or null when the pixels were copied in
    AlphaMask copied;
    int x, y;
    SDL_Color colour;
    const AlphaMask& mask() const { return shared ? shared->mask : copied; }
  };
  struct ImagePayload {
    SDL_Surface* image;  // a reference held, or a copy when the pixels were borrowed
    SDL_FRect to;
    SDL_Color tint;
  };
  static void replayRun(const RunPayload& run, Rasteriser& raster);
  void addRun(const SDL_Rect& clip, const TriangleRun& run);
  void add(Kind kind, const SDL_Rect& clip, const SDL_Rect& bounds, uint64_t fingerprint, size_t payload);
  void releaseImages();
  void releaseLayers();
  MaskPayload& nextMask(int x, int y, SDL_Color colour);

  int width_ = 0, height_ = 0;
  std::vector<Command> commands_;
  std::vector<SDL_Color> clears_;
  std::vector<RectPayload> rects_;
  std::vector<TrianglePayload> triangles_;
  std::vector<RunPayload> runs_;
  std::vector<std::shared_ptr<const void>> held_;  // what keeps the runs' corners
  std::vector<MaskPayload> masks_;
  size_t masksUsed_ = 0;  // kept from frame to frame so their buffers are reused
  std::vector<ImagePayload> images_;
  std::vector<std::function<void(Rasteriser&)>> readBacks_;
};

// Fingerprints: 64-bit, order-sensitive.
namespace fingerprint {
uint64_t mix(uint64_t seed, uint64_t value);
uint64_t bytes(uint64_t seed, const void* data, size_t size);
}  // namespace fingerprint

}  // namespace desktop

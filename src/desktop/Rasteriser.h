#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "desktop/PixelLayout.h"

namespace desktop {

namespace raster {
struct SnappedCorner;
struct CornerBounds;
struct PixelBox;
class SpanPainter;
}
class DisplayList;

struct RasterVertex {
  float x, y;  // pixels from the top-left corner
  SDL_Color colour;
};

// How much of each pixel a glyph covers, row by row.
struct AlphaMask {
  int width = 0, height = 0;
  std::vector<Uint8> coverage;
};

// Draws straight into a 32-bit surface's pixels. A pixel belongs to a shape when its centre is
// inside; a centre exactly on an edge goes to the shape on the edge's right or below it (top
// and left edges count), so shapes that share an edge cover each pixel along it once. Shapes
// are cut at the surface's borders. Colours with alpha below 255 blend over what is there.
class Rasteriser {
 public:
  // The surface stays locked while the rasteriser lives; it must pass canDrawOn.
  explicit Rasteriser(SDL_Surface* target);
  // Paints nothing: every call is written into the list (begun at the surface's size), to be
  // painted from there. Views of it record with their own drawing areas.
  Rasteriser(SDL_Surface* target, DisplayList& into);
  // Draws only rows top..bottom-1 of another rasteriser's surface, which must outlive it.
  // Views of rows that do not overlap may draw at the same time from different threads.
  Rasteriser(const Rasteriser& whole, int top, int bottom);
  // Draws only inside the rectangle (pixels, top-left origin) of another rasteriser's
  // drawing area: a masked scroll view's content stays inside it.
  Rasteriser(const Rasteriser& whole, const SDL_Rect& clip);
  ~Rasteriser();
  Rasteriser(const Rasteriser&) = delete;
  Rasteriser& operator=(const Rasteriser&) = delete;

  static bool canDrawOn(const SDL_Surface* surface);
  // How far beyond the surface's edges, in pixels, a triangle's corners may lie and the
  // triangle still be filled as it is: far enough out that cutting there is rare, near enough
  // that the fixed-point edge sums of a triangle within it stay far from overflowing. A
  // triangle reaching further is cut down to the band first.
  static constexpr float kGuardBand = 4096.f;
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Rect drawingArea() const { return {left_, top_, right_ - left_, bottom_ - top_}; }
  bool recording() const { return list_ != nullptr; }

  void clear(SDL_Color colour);
  void fillRect(const SDL_FRect& rect, SDL_Color colour);
  // Colours blend smoothly between the corners.
  void fillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
  // Triangles one after another, three corners each (a trailing one or two are left out), as
  // fillTriangle draws each; those wholly beside the drawing area are passed over at once.
  void fillTriangles(const RasterVertex* corners, size_t count);
  // The mask's coverage scales the colour's alpha; (x, y) is its top-left pixel.
  void blendMask(const AlphaMask& mask, int x, int y, SDL_Color colour);
  // An ARGB8888 picture stretched over the rectangle, nearest pixel, multiplied by the tint.
  void blitImage(SDL_Surface* image, const SDL_FRect& to, SDL_Color tint);
  // Softens what is already drawn inside the rectangle: two box blurs of the radius, across
  // and down, close to a Gaussian of the same width. The cost does not grow with the radius.
  void blurArea(const SDL_Rect& area, int radius);
  // The pixels of a rectangle (cut to the drawing area), row after row, and back. While
  // recording nothing is drawn yet: copyOut gives none, and what reads pixels goes through
  // readBack.
  SDL_Rect copyOut(const SDL_Rect& area, std::vector<Uint32>& pixels) const;
  void copyIn(const SDL_Rect& area, const std::vector<Uint32>& pixels);
  // A step that reads what is drawn in the area and paints over it: run now when painting,
  // and when the list is painted when recording. `key` stands for all that decides what the
  // step paints besides the pixels under it.
  void readBack(const SDL_Rect& area, uint64_t key, std::function<void(Rasteriser&)> step);

 private:
  void fillInsideGuardBand(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
  void fillSnapped(const raster::SnappedCorner& a, raster::SnappedCorner b, raster::SnappedCorner c);
  // An opaque shading's small box painted in lanes of four pixels: false when it cannot be.
  bool shadeInLanes(const raster::SnappedCorner& a, const raster::SnappedCorner& b, const raster::SnappedCorner& c,
                    const raster::CornerBounds& corners, const raster::PixelBox& box, const raster::SpanPainter& painter);
  template <int Groups>
  bool shadeLanes(const raster::SnappedCorner& a, const raster::SnappedCorner& b, const raster::SnappedCorner& c,
                  const raster::PixelBox& box, const raster::SpanPainter& painter);
  Uint32* row(int y) const { return reinterpret_cast<Uint32*>(pixels_ + static_cast<ptrdiff_t>(y) * pitch_); }

  SDL_Surface* target_;
  Uint8* pixels_;
  int pitch_, width_, height_;
  int top_, bottom_;
  int left_, right_;  // columns drawn: left_ .. right_ - 1
  bool locked_;
  PixelLayout layout_;
  DisplayList* list_ = nullptr;
};

}  // namespace desktop

// A shaded triangle painted in pieces, each piece a drawing area of its own as the changed
// tiles of a frame are, gives exactly the pixels of the same triangle painted whole: a pixel's
// colour may depend on the triangle, its row and its column, never on where the area starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RasterTarget.h"
#include "desktop/Rasteriser.h"

namespace {

using desktop::RasterVertex;

constexpr int kClipW = 301, kClipH = 203;

struct ShadedCase {
  std::string what;
  RasterVertex a, b, c;
};

// Large and slanted, corners at the ends of the channels' range and just inside them, steep
// gradients across short distances, opaque and see-through.
std::vector<ShadedCase> shadedCases() {
  return {
      {"a large opaque slant from black to white", {-20.3f, 4.7f, {0, 0, 0, 255}}, {290.6f, 31.2f, {255, 255, 255, 255}},
       {97.1f, 199.4f, {255, 0, 128, 255}}},
      {"near the bounds on every corner", {3.2f, 190.9f, {1, 254, 255, 255}}, {299.4f, 150.3f, {254, 1, 0, 255}},
       {150.7f, 0.6f, {255, 255, 1, 255}}},
      {"a steep gradient along a long thin slope", {0.4f, 10.2f, {0, 255, 0, 255}}, {300.2f, 190.6f, {255, 0, 255, 255}},
       {0.9f, 17.7f, {255, 255, 0, 255}}},
      {"see-through, its alpha running from nothing to whole", {-5.5f, -7.1f, {255, 10, 0, 0}}, {310.2f, 60.4f, {0, 245, 255, 255}},
       {40.3f, 210.8f, {128, 255, 3, 200}}},
      {"see-through and steep across a few rows", {2.1f, 100.3f, {0, 0, 255, 255}}, {298.8f, 96.2f, {255, 255, 0, 1}},
       {150.2f, 104.9f, {255, 0, 0, 254}}},
      {"opaque, reaching far past the surface", {-900.2f, -40.6f, {255, 0, 0, 255}}, {1500.8f, 80.1f, {0, 255, 0, 255}},
       {120.5f, 900.3f, {0, 0, 255, 255}}},
  };
}

// Every column and row where an area may be cut, besides the surface's own ends.
struct Cuts {
  std::string what;
  std::vector<int> xs, ys;
};

std::vector<SDL_Rect> piecesOf(const Cuts& cuts) {
  std::vector<int> xs{0}, ys{0};
  xs.insert(xs.end(), cuts.xs.begin(), cuts.xs.end());
  ys.insert(ys.end(), cuts.ys.begin(), cuts.ys.end());
  xs.push_back(kClipW);
  ys.push_back(kClipH);
  std::vector<SDL_Rect> pieces;
  for (size_t r = 0; r + 1 < ys.size(); ++r)
    for (size_t c = 0; c + 1 < xs.size(); ++c) pieces.push_back({xs[c], ys[r], xs[c + 1] - xs[c], ys[r + 1] - ys[r]});
  return pieces;
}

// A backdrop that differs from pixel to pixel, so a see-through pixel blended twice or not at
// all shows.
void paintBackdrop(SDL_Surface* surface) {
  for (int y = 0; y < kClipH; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < kClipW; ++x) row[x] = SDL_MapRGBA(surface->format, Uint8(x * 7 + y), Uint8(x ^ y), Uint8(y * 5), 255);
  }
}

std::string firstDifference(const RasterTarget& got, const RasterTarget& want) {
  for (int y = 0; y < kClipH; ++y)
    for (int x = 0; x < kClipW; ++x) {
      const SDL_Color p = got.at(x, y), q = want.at(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b)
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(p.r) + " " + std::to_string(p.g) +
               " " + std::to_string(p.b) + ", not " + std::to_string(q.r) + " " + std::to_string(q.g) + " " + std::to_string(q.b);
    }
  if (got.markersOverwritten() != 0) return "drawn outside the surface";
  return {};
}

TEST(ShadedClip, ATrianglePaintedInPiecesGivesTheWholePaintsPixels) {
  const std::vector<Cuts> cutsTable = {
      {"tiles of 64", {64, 128, 192, 256}, {64, 128, 192}},
      {"one column cut", {1}, {}},
      {"uneven columns", {7, 33, 150, 151, 299}, {}},
      {"uneven rows", {}, {2, 17, 100, 101, 202}},
      {"uneven both ways", {13, 77, 200}, {9, 96, 180}},
  };
  for (const ShadedCase& shaded : shadedCases()) {
    RasterTarget whole(kClipW, kClipH);
    paintBackdrop(whole.surface());
    desktop::Rasteriser(whole.surface()).fillTriangle(shaded.a, shaded.b, shaded.c);
    for (const Cuts& cuts : cutsTable) {
      SCOPED_TRACE(shaded.what + ", cut in " + cuts.what);
      RasterTarget pieces(kClipW, kClipH);
      paintBackdrop(pieces.surface());
      const desktop::Rasteriser surface(pieces.surface());
      for (const SDL_Rect& piece : piecesOf(cuts)) desktop::Rasteriser(surface, piece).fillTriangle(shaded.a, shaded.b, shaded.c);
      EXPECT_EQ(firstDifference(pieces, whole), "");
    }
  }
}

}  // namespace

/*
 * Turns SDL's channel masks into byte shifts, giving nothing unless the pixel is four bytes and
 * each colour mask is one whole byte: 0x00FF0000 gives 16.
 */
#include "desktop/PixelLayout.h"

namespace desktop {

namespace {

std::optional<int> byteShift(Uint32 mask) {
  for (int shift = 0; shift < 32; shift += 8)
    if (mask == (0xFFu << shift)) return shift;
  return std::nullopt;
}

}  // namespace

std::optional<PixelLayout> PixelLayout::of(const SDL_PixelFormat& format) {
  if (format.BytesPerPixel != 4) return std::nullopt;
  const auto r = byteShift(format.Rmask), g = byteShift(format.Gmask), b = byteShift(format.Bmask);
  if (!r || !g || !b) return std::nullopt;
  return PixelLayout{*r, *g, *b, format.Amask};
}

}  // namespace desktop

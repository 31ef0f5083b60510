#pragma once
#include <SDL.h>

#include <optional>

namespace desktop {

// Where the colour bytes sit in a 32-bit pixel. Every 32-bit format SDL hands out for a window
// or a picture keeps each channel in a whole byte, so one packing and one blend serve them all.
struct PixelLayout {
  int redShift = 16, greenShift = 8, blueShift = 0;
  Uint32 opaqueBits = 0;  // the alpha byte, set: what is drawn is never see-through

  // Nothing for formats whose channels are not whole bytes of a 32-bit pixel.
  static std::optional<PixelLayout> of(const SDL_PixelFormat& format);

  Uint32 pack(Uint32 r, Uint32 g, Uint32 b) const {
    return (r << redShift) | (g << greenShift) | (b << blueShift) | opaqueBits;
  }
  Uint32 pack(const SDL_Color& c) const { return pack(c.r, c.g, c.b); }
};

// 0..255 alpha as a 0..256 weight, so that 255 replaces the pixel outright.
inline Uint32 blendWeight(Uint32 alpha) { return alpha + (alpha >> 7); }

// src over dst with a 0..256 weight, all four bytes at once in two lanes of two.
inline Uint32 blendPixel(Uint32 dst, Uint32 src, Uint32 weight) {
  const Uint32 keep = 256 - weight;
  const Uint32 lowLanes = ((dst & 0x00FF00FFu) * keep + (src & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
  const Uint32 highLanes = ((dst >> 8) & 0x00FF00FFu) * keep + ((src >> 8) & 0x00FF00FFu) * weight + 0x00800080u;
  return (lowLanes & 0x00FF00FFu) | (highLanes & 0xFF00FF00u);
}

}  // namespace desktop

/*
 * Paints an animated fingertip straight into a picture's pixels, as a function of the time from
 * the tap. draw turns that time into a size, an offset and an opacity, then stacks several calls
 * to ring, each of which works out a coverage per pixel and leaves the mixing to blendPixel.
 * Nothing is kept between calls, so frames can be drawn in any order.
 */
#include "video/TapPointer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace clips {

namespace {

// Pixels outside the surface are skipped, so shapes may overlap the edges. Each channel is mixed
// and rounded: 100 under 200 at alpha 0.25 gives 125. The top byte is set to full.
void blendPixel(SDL_Surface* s, int x, int y, uint32_t rgb, float alpha) {
  if (x < 0 || y < 0 || x >= s->w || y >= s->h || alpha <= 0.f) return;
  auto* p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch) + x;
  const float a = std::min(alpha, 1.f);
  auto mix = [&](int shift) {
    const float under = static_cast<float>((*p >> shift) & 0xff);
    const float over = static_cast<float>((rgb >> shift) & 0xff);
    return static_cast<uint32_t>(under + (over - under) * a + 0.5f) << shift;
  };
  *p = 0xff000000u | mix(16) | mix(8) | mix(0);
}

// A disc (inner = 0) or a ring, with a one-pixel soft edge.
void ring(SDL_Surface* s, float cx, float cy, float inner, float outer, uint32_t rgb, float alpha) {
  const int x0 = static_cast<int>(cx - outer - 2), x1 = static_cast<int>(cx + outer + 2);
  const int y0 = static_cast<int>(cy - outer - 2), y1 = static_cast<int>(cy + outer + 2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      // Coverage falls over one pixel across the rim: with outer 10, a distance of 9.5 gives 1, 10
      // gives 0.5 and 10.5 gives 0.
      float cover = std::clamp(outer - d + 0.5f, 0.f, 1.f);
      if (inner > 0.f) cover = std::min(cover, std::clamp(d - inner + 0.5f, 0.f, 1.f));
      blendPixel(s, x, y, rgb, cover * alpha);
    }
}

}  // namespace

void TapPointer::draw(SDL_Surface* picture, float x, float y, float t) {
  if (t < -kLead || t > kTail) return;
  // Sizes are given for a picture 540 pixels wide and scale with its width.
  const float unit = static_cast<float>(picture->w) / 540.f;
  SDL_LockSurface(picture);
  // Down: the fingertip grows onto the glass; up: it fades while the ring spreads.
  const float down = t < 0.f ? 1.f + t / kLead : 1.f;
  // At t = -0.15 down and fade are both 0.5, so the radius is 30 units and the lift 20. After the
  // tap down stays 1, so the disc holds its place and only fades.
  const float fade = t > 0.f ? 1.f - t / kTail : down;
  const float radius = (34.f - 8.f * down) * unit;
  const float lift = (1.f - down) * 40.f * unit;
  // Painted first so that the disc and its rim cover it, leaving the part that sticks out 6 units
  // lower.
  ring(picture, x + lift * 0.5f, y + lift + 6.f * unit, 0.f, radius, 0x2a1f3du, 0.25f * fade);  // shadow
  ring(picture, x + lift * 0.5f, y + lift, 0.f, radius, 0xfff4e6u, 0.9f * fade);
  ring(picture, x + lift * 0.5f, y + lift, radius - 4.f * unit, radius, 0x38335au, 0.9f * fade);
  if (t >= 0.f) {
    const float spread = t / kTail;
    // At t = 0.2 the spread is 0.5, giving a ring from 75 to 81 units at alpha 0.4.
    ring(picture, x, y, (40.f + 70.f * spread) * unit, (46.f + 70.f * spread) * unit, 0xffffffu, 0.8f * (1.f - spread));
  }
  SDL_UnlockSurface(picture);
}

}  // namespace clips

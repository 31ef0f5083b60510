/*
 * Draws a player's current frame over the target, scaled to fit and centred. draw() turns away
 * players in another render mode or without a camera, and drawPicture() wraps the pixels in a
 * temporary surface for the blit.
 */
#include "desktop/VideoDrawer.h"

#include <algorithm>

#include "loading/VideoPlayer.h"

namespace desktop {

// The smaller ratio wins: 1920x1080 on 1080x1920 scales by 0.5625 to 1080x607.5, starting at y
// 656.25. Clip sizes must be above 0, which drawPicture() checks first.
SDL_FRect VideoDrawer::fit(int clipWidth, int clipHeight, int width, int height) {
  const float scale = std::min(static_cast<float>(width) / static_cast<float>(clipWidth),
                               static_cast<float>(height) / static_cast<float>(clipHeight));
  const float w = static_cast<float>(clipWidth) * scale, h = static_cast<float>(clipHeight) * scale;
  return {(static_cast<float>(width) - w) / 2.f, (static_cast<float>(height) - h) / 2.f, w, h};
}

void VideoDrawer::draw(Rasteriser& raster, const game::VideoPlayer& player) {
  if (player.renderMode != "cameraNearPlane" || !player.targetCamera) return;
  // The picture is borrowed, not copied: it lives while `frame` is held.
  if (auto frame = player.currentFrame()) drawPicture(raster, *frame, player.targetCameraAlpha);
}

void VideoDrawer::drawPicture(Rasteriser& raster, const platform::VideoFrame& picture, float alpha) {
  alpha = std::clamp(alpha, 0.f, 1.f);
  if (alpha <= 0.f || picture.width <= 0 || picture.height <= 0) return;
  // The surface uses the picture's own memory, rows packed without padding; freeing it leaves the
  // pixels alone.
  SDL_Surface* borrowed = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.pixels.data()),
                                                             picture.width, picture.height, 32, picture.width * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
  if (!borrowed) return;
  const Uint8 a = static_cast<Uint8>(alpha * 255.f + 0.5f);
  raster.blitImage(borrowed, fit(picture.width, picture.height, raster.width(), raster.height()), {255, 255, 255, a});
  SDL_FreeSurface(borrowed);
}

}  // namespace desktop

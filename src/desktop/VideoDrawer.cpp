#include "desktop/VideoDrawer.h"

#include <algorithm>

#include "loading/VideoPlayer.h"

namespace desktop {

SDL_FRect VideoDrawer::fit(int clipWidth, int clipHeight, int width, int height) {
  const float scale = std::min(static_cast<float>(width) / static_cast<float>(clipWidth),
                               static_cast<float>(height) / static_cast<float>(clipHeight));
  const float w = static_cast<float>(clipWidth) * scale, h = static_cast<float>(clipHeight) * scale;
  return {(static_cast<float>(width) - w) / 2.f, (static_cast<float>(height) - h) / 2.f, w, h};
}

void VideoDrawer::draw(Rasteriser& raster, const game::VideoPlayer& video) {
  const game::VideoPlayer* player = &video;
  {
    if (player->renderMode != "cameraNearPlane" || !player->targetCamera) return;
    const float alpha = std::clamp(player->targetCameraAlpha, 0.f, 1.f);
    auto frame = player->currentFrame();
    if (!frame || alpha <= 0.f || frame->width <= 0 || frame->height <= 0) return;
    // The picture is borrowed, not copied: it lives while `frame` is held.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(frame->pixels.data()), frame->width, frame->height, 32, frame->width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return;
    const Uint8 a = static_cast<Uint8>(alpha * 255.f + 0.5f);
    raster.blitImage(picture, fit(frame->width, frame->height, raster.width(), raster.height()), {255, 255, 255, a});
    SDL_FreeSurface(picture);
  }
}

}  // namespace desktop

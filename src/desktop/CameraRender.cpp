/*
 * Draws one camera into an off-screen surface and returns the picture twice, as tightly packed RGB
 * rows and as a PNG. The PNG goes through a small SDL stream whose callbacks append to a byte
 * vector instead of a file. A picture that cannot be made comes back without pixels, so callers
 * must check for that.
 */
#include "desktop/CameraRender.h"

#include <SDL_image.h>

#include <cstring>

#include "desktop/OffscreenSurface.h"
#include "engine/Engine.h"
#include "engine/render/Renderers.h"

namespace desktop {

namespace {

constexpr int kLargestSide = 8192;

// An SDL stream that writes into a growing byte vector.
struct VectorStream {
  std::vector<uint8_t>* bytes;
  size_t at = 0;
};

size_t streamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
  const size_t n = size * count;
  // Grows only when the write passes the end: after a seek back, existing bytes are overwritten,
  // and after a seek past the end the gap is filled with zeros.
  if (s->bytes->size() < s->at + n) s->bytes->resize(s->at + n);
  std::memcpy(s->bytes->data() + s->at, data, n);
  s->at += n;
  return count;
}

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
  const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->at)
                                                                         : static_cast<Sint64>(s->bytes->size());
  if (base + offset < 0) return -1;
  s->at = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(s->at);
}

Sint64 streamSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<VectorStream*>(rw->hidden.unknown.data1)->bytes->size());
}

size_t streamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Frees only the SDL handle; the VectorStream and its bytes belong to encodePng's stack frame.
int streamClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

const engine::Camera* cameraWithId(const engine::Engine& engine, uint64_t id) {
  for (const engine::Camera* c : engine.findAll<engine::Camera>())
    if (c->object().id() == id) return c;
  return nullptr;
}

}  // namespace

std::vector<uint8_t> CameraRender::encodePng(SDL_Surface* surface) {
  std::vector<uint8_t> bytes;
  VectorStream stream{&bytes};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return {};
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &stream;
  rw->write = streamWrite;
  rw->read = streamRead;
  rw->seek = streamSeek;
  rw->size = streamSize;
  rw->close = streamClose;
  // The last argument makes SDL_image close the stream, which runs streamClose, so the handle must
  // not be freed again here.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) return {};
  return bytes;
}

platform::Picture CameraRender::render(uint64_t cameraObjectId, int width, int height) {
  platform::Picture picture;
  const engine::Camera* camera = cameraWithId(engine_, cameraObjectId);
  if (!camera || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return picture;
  std::string error;
  auto target = OffscreenSurface::create(width, height, error);
  if (!target || !Rasteriser::canDrawOn(target->surface())) return picture;
  {
    Rasteriser raster(target->surface());
    scene_.drawCamera(raster, engine_, *camera);
  }
  // RGB24 has no alpha, so the picture keeps only the colours.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(target->surface(), SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) return picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<size_t>(width) * height * 3);
  // Copied row by row because SDL may pad its rows: at width 5 a row holds 15 bytes of pixels but
  // the surface's pitch is 16.
  for (int y = 0; y < height; ++y)
    std::memcpy(picture.rgb.data() + static_cast<size_t>(y) * width * 3,
                static_cast<const uint8_t*>(rgb->pixels) + static_cast<ptrdiff_t>(y) * rgb->pitch,
                static_cast<size_t>(width) * 3);
  picture.png = encodePng(rgb);
  SDL_FreeSurface(rgb);
  return picture;
}

}  // namespace desktop

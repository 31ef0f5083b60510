#include "desktop/SurfaceSender.h"

#include <cstring>

namespace desktop {

namespace {

// Xlib's calls need little stack; the default would reserve 8 MB of address space for it.
constexpr size_t kSenderStack = 256 * 1024;

// Copies a rectangle of an ARGB8888 picture to a surface of the same size: row by row where
// the surface keeps its colours the same way (the usual 32-bit window), through SDL otherwise.
void copyPictureArea(SDL_Surface* from, SDL_Surface* to, const SDL_Rect& r) {
  const SDL_PixelFormat* f = to->format;
  if (f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu && !SDL_MUSTLOCK(to)) {
    for (int y = r.y; y < r.y + r.h; ++y)
      std::memcpy(static_cast<Uint8*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch + r.x * 4,
                  static_cast<const Uint8*>(from->pixels) + static_cast<ptrdiff_t>(y) * from->pitch + r.x * 4,
                  static_cast<size_t>(r.w) * 4);
    return;
  }
  SDL_Rect source = r, target = r;
  SDL_BlitSurface(from, &source, to, &target);
}

}  // namespace

SurfaceSender::SurfaceSender(SDL_Window* window) : window_(window) {
  thread_ = SDL_CreateThreadWithStackSize(&SurfaceSender::run, "present", kSenderStack, this);
}

SurfaceSender::~SurfaceSender() {
  wait();
  if (!thread_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quitting_ = true;
  }
  changed_.notify_all();
  SDL_WaitThread(thread_, nullptr);
}

void SurfaceSender::send(SDL_Surface* picture, SDL_Surface* screen, const SDL_Rect* rects, int count) {
  wait();
  if (count <= 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    picture_ = picture;
    screen_ = screen;
    rects_.assign(rects, rects + count);  // keeps its capacity: no allocation once warmed up
    if (thread_) {
      stage_ = Stage::Copying;
    } else {
      copyNow();
      sentOk_ = sendNow();
    }
  }
  inFlight_ = true;  // on its way, or done here with its outcome kept for wait()
  if (thread_) changed_.notify_all();
}

void SurfaceSender::copied() {
  if (!inFlight_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return stage_ != Stage::Copying; });
}

bool SurfaceSender::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return stage_ == Stage::Idle; });
  inFlight_ = false;
  const bool ok = sentOk_;
  sentOk_ = true;
  return ok;
}

int SurfaceSender::run(void* self) {
  static_cast<SurfaceSender*>(self)->serve();
  return 0;
}

void SurfaceSender::serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stage_ != Stage::Idle || quitting_; });
    if (stage_ == Stage::Idle) return;  // quitting with nothing left to present
    // The present is the thread's alone until the stage is Idle again, so it runs unlocked.
    lock.unlock();
    copyNow();
    lock.lock();
    stage_ = Stage::Sending;
    changed_.notify_all();
    lock.unlock();
    const bool ok = sendNow();
    lock.lock();
    sentOk_ = ok;
    stage_ = Stage::Idle;
    changed_.notify_all();
  }
}

void SurfaceSender::copyNow() {
  for (const SDL_Rect& r : rects_) copyPictureArea(picture_, screen_, r);
}

bool SurfaceSender::sendNow() {
  return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0;
}

}  // namespace desktop

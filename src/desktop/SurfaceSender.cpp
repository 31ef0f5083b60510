#include "desktop/SurfaceSender.h"

#include <algorithm>
#include <cstring>

namespace desktop {

namespace {

// Xlib's calls need little stack; the default would reserve 8 MB of address space for it.
constexpr size_t kSenderStack = 256 * 1024;
// Rows per strip of the copy: small enough for two threads to share a few rectangles,
// large enough that taking one costs nothing beside copying it.
constexpr int kStripRows = 16;

// Each rectangle is first cut to the picture: what lies outside it has nothing to copy, and
// an empty rectangle gives no strip at all.
void cutIntoStrips(const SDL_Rect* rects, int count, int width, int height, std::vector<SDL_Rect>& strips) {
  strips.clear();
  const SDL_Rect picture{0, 0, width, height};
  for (int i = 0; i < count; ++i) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&rects[i], &picture, &r)) continue;
    for (int y = r.y; y < r.y + r.h; y += kStripRows)
      strips.push_back(SDL_Rect{r.x, y, r.w, std::min(kStripRows, r.y + r.h - y)});
  }
}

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

SurfaceSender::SurfaceSender(SDL_Window* window, bool ownThread) : window_(window) {
  if (ownThread) thread_ = SDL_CreateThreadWithStackSize(&SurfaceSender::run, "present", kSenderStack, this);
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
    // Both keep their capacity: no allocation once warmed up.
    cutIntoStrips(rects, count, std::min(picture->w, screen->w), std::min(picture->h, screen->h), strips_);
    // With no strip, no copy would ever end the copying stage: nothing to present then.
    if (strips_.empty()) return;
    picture_ = picture;
    screen_ = screen;
    rects_.assign(rects, rects + count);
    nextStrip_.store(0);
    stripsDone_.store(0);
    stage_ = Stage::Copying;
  }
  inFlight_ = true;
  if (thread_) {
    changed_.notify_all();
    return;
  }
  copyStrips();  // with no thread, here and now; the outcome is kept for wait()
  const bool ok = sendNow();
  std::lock_guard<std::mutex> lock(mutex_);
  sentOk_ = ok;
  stage_ = Stage::Idle;
}

void SurfaceSender::copied() {
  if (!inFlight_) return;
  copyStrips();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return stage_ != Stage::Copying; });  // the thread's last strip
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
    // The present is the thread's alone until the stage is Idle again, so it runs unlocked;
    // only its strips are shared, taken one by one.
    lock.unlock();
    copyStrips();
    lock.lock();
    changed_.wait(lock, [this] { return stage_ != Stage::Copying; });  // the drawing thread's last strip
    lock.unlock();
    const bool ok = sendNow();
    lock.lock();
    sentOk_ = ok;
    stage_ = Stage::Idle;
    changed_.notify_all();
  }
}

void SurfaceSender::copyStrips() {
  const int count = static_cast<int>(strips_.size());
  for (int i; (i = nextStrip_.fetch_add(1)) < count;) {
    copyPictureArea(picture_, screen_, strips_[static_cast<size_t>(i)]);
    if (stripsDone_.fetch_add(1) + 1 < count) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    stage_ = Stage::Sending;
    changed_.notify_all();
  }
}

bool SurfaceSender::sendNow() {
  return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0;
}

}  // namespace desktop

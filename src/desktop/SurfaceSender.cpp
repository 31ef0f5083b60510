#include "desktop/SurfaceSender.h"

namespace desktop {

namespace {

// Xlib's calls need little stack; the default would reserve 8 MB of address space for it.
constexpr size_t kSenderStack = 256 * 1024;

// Each rectangle is cut to the surface: what lies outside it is nothing to show, and an
// empty rectangle is left out.
void cutToSurface(const SDL_Rect* rects, int count, int width, int height, std::vector<SDL_Rect>& into) {
  into.clear();
  const SDL_Rect surface{0, 0, width, height};
  for (int i = 0; i < count; ++i) {
    SDL_Rect r;
    if (SDL_IntersectRect(&rects[i], &surface, &r)) into.push_back(r);
  }
}

bool sdlHandoff(SDL_Window* window, const SDL_Rect* rects, int count) {
  return SDL_UpdateWindowSurfaceRects(window, rects, count) == 0;
}

}  // namespace

SurfaceSender::SurfaceSender(SDL_Window* window, bool ownThread, Handoff handoff)
    : window_(window), handoff_(handoff ? std::move(handoff) : Handoff(&sdlHandoff)) {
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

void SurfaceSender::send(const SDL_Surface* screen, const SDL_Rect* rects, int count) {
  wait();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cutToSurface(rects, count, screen->w, screen->h, rects_);  // keeps its capacity: no allocation once warmed up
    if (rects_.empty()) return;
    sending_ = true;
  }
  inFlight_ = true;
  if (thread_) {
    changed_.notify_all();
    return;
  }
  const bool ok = sendNow();  // with no thread, here and now; the outcome is kept for wait()
  std::lock_guard<std::mutex> lock(mutex_);
  sentOk_ = ok;
  sending_ = false;
}

bool SurfaceSender::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !sending_; });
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
    changed_.wait(lock, [this] { return sending_ || quitting_; });
    if (!sending_) return;  // quitting with nothing left to present
    // The present is the thread's alone until sending_ is false again, so it runs unlocked.
    lock.unlock();
    const bool ok = sendNow();
    lock.lock();
    sentOk_ = ok;
    sending_ = false;
    changed_.notify_all();
  }
}

bool SurfaceSender::sendNow() { return handoff_(window_, rects_.data(), static_cast<int>(rects_.size())); }

}  // namespace desktop

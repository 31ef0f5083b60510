#include "desktop/SurfaceSender.h"

namespace desktop {

namespace {

// Xlib's calls need little stack; the default would reserve 8 MB of address space for it.
constexpr size_t kSenderStack = 256 * 1024;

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

void SurfaceSender::send(const SDL_Rect* rects, int count) {
  wait();
  if (count <= 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch_.assign(rects, rects + count);  // keeps its capacity: no allocation once warmed up
    if (thread_) posted_ = true;
    else sentOk_ = sendNow();
  }
  inFlight_ = true;  // sent in the background, or here with its outcome kept for wait()
  if (thread_) changed_.notify_all();
}

bool SurfaceSender::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !posted_; });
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
    changed_.wait(lock, [this] { return posted_ || quitting_; });
    if (!posted_) return;  // quitting with nothing left to send
    // The batch is the thread's alone until posted_ drops, so it is sent unlocked.
    lock.unlock();
    const bool ok = sendNow();
    lock.lock();
    sentOk_ = ok;
    posted_ = false;
    changed_.notify_all();
  }
}

bool SurfaceSender::sendNow() {
  return SDL_UpdateWindowSurfaceRects(window_, batch_.data(), static_cast<int>(batch_.size())) == 0;
}

}  // namespace desktop

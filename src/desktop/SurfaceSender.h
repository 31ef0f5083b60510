#pragma once
#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace desktop {

// Hands the changed rectangles of a window's surface to the display on a thread of its own,
// one batch at a time, so the next frame is drawn while the display takes them. Under X11
// SDL_UpdateWindowSurfaceRects waits for the X server (XSync) before it returns; here that
// wait runs beside the drawing instead of after it.
//
// The rule the caller keeps: between send() and wait() the main thread makes no SDL call on
// the window — no SDL_GetWindowSurface, no event pumping, no resize. Pumping events writes the
// window's size and the surface's validity, which SDL reads while it sends, and a new window
// surface frees the one being sent. Xlib itself is safe across threads: SDL's X11 driver calls
// XInitThreads before it opens the display.
class SurfaceSender {
 public:
  explicit SurfaceSender(SDL_Window* window);
  ~SurfaceSender();  // waits for the batch in flight
  SurfaceSender(const SurfaceSender&) = delete;
  SurfaceSender& operator=(const SurfaceSender&) = delete;

  // Starts sending these rectangles of the window's surface; a batch in flight is waited for
  // first. Sends on the calling thread when no thread could be started.
  void send(const SDL_Rect* rects, int count);
  // Waits for the batch in flight, if any; false when the window did not take it.
  bool wait();
  bool inFlight() const { return inFlight_; }

 private:
  static int run(void* self);
  void serve();
  bool sendNow();

  SDL_Window* window_;
  SDL_Thread* thread_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<SDL_Rect> batch_;  // read by the thread while a batch is in flight
  bool posted_ = false;          // a batch waits for the thread or is being sent
  bool quitting_ = false;
  bool sentOk_ = true;
  bool inFlight_ = false;  // the main thread's own view: sent and not yet waited for
};

}  // namespace desktop

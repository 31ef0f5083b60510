#pragma once
#include <SDL.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace desktop {

// Hands a frame's changed rectangles of the window's surface to the display on a thread of
// its own. Under X11 SDL_UpdateWindowSurfaceRects waits for the X server (XSync) before it
// returns, and until then the server may still be reading the surface's pixels; here that
// wait runs beside the game's next frame instead of after it.
//
// The rules the caller keeps:
// - between send() and wait() nothing draws on the window's surface: what the display takes
//   must be the frame as it was finished, never one half painted over by the next;
// - between send() and wait() the main thread makes no SDL call on the window: no
//   SDL_GetWindowSurface, no event pumping, no resize. Pumping events writes the window's
//   size and the surface's validity, which SDL reads while it sends, and a new window surface
//   frees the one being sent. Xlib itself is safe across threads: SDL's X11 driver calls
//   XInitThreads before it opens the display.
class SurfaceSender {
 public:
  // What takes rectangles of the window's surface to the screen, true when it did: SDL's
  // present unless another is given (tests stand in a display that keeps what it took).
  using Handoff = std::function<bool(SDL_Window*, const SDL_Rect*, int)>;
  // With `ownThread` false (or no thread to be had) each present runs within send().
  explicit SurfaceSender(SDL_Window* window, bool ownThread = true, Handoff handoff = {});
  ~SurfaceSender();  // waits for the present in flight
  SurfaceSender(const SurfaceSender&) = delete;
  SurfaceSender& operator=(const SurfaceSender&) = delete;

  // Starts presenting these rectangles of the window's surface `screen`; a present in flight
  // is waited for first. Rectangles are cut to the surface, and when nothing of them is left
  // nothing is sent.
  void send(const SDL_Surface* screen, const SDL_Rect* rects, int count);
  // Waits for the present in flight, if any; false when the window did not take it.
  bool wait();
  bool inFlight() const { return inFlight_; }

 private:
  static int run(void* self);
  void serve();
  bool sendNow();

  SDL_Window* window_;
  Handoff handoff_;
  SDL_Thread* thread_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<SDL_Rect> rects_;  // the present in flight: the thread's alone while sending_
  bool sending_ = false;
  bool quitting_ = false;
  bool sentOk_ = true;
  bool inFlight_ = false;  // the main thread's own view: sent and not yet waited for
};

}  // namespace desktop

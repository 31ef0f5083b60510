#pragma once
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace desktop {

// Presents a frame on a thread of its own: copies its changed rectangles from the game's
// picture onto the window's surface, then hands them to the display. Under X11
// SDL_UpdateWindowSurfaceRects waits for the X server (XSync) before it returns; here that
// wait, and the copy before it, run beside the game's next frame instead of after it.
//
// The rules the caller keeps:
// - between send() and copied() nothing draws on the picture;
// - between send() and wait() the main thread makes no SDL call on the window: no
//   SDL_GetWindowSurface, no event pumping, no resize. Pumping events writes the window's
//   size and the surface's validity, which SDL reads while it sends, and a new window surface
//   frees the one being sent. Xlib itself is safe across threads: SDL's X11 driver calls
//   XInitThreads before it opens the display.
class SurfaceSender {
 public:
  // With `ownThread` false (or no thread to be had) each present runs within send().
  explicit SurfaceSender(SDL_Window* window, bool ownThread = true);
  ~SurfaceSender();  // waits for the present in flight
  SurfaceSender(const SurfaceSender&) = delete;
  SurfaceSender& operator=(const SurfaceSender&) = delete;

  // Starts presenting these rectangles of the picture on the window's surface, of the same
  // size; a present in flight is waited for first. Rectangles are cut to the picture, and
  // when nothing of them is left nothing is sent. Runs on the calling thread when no thread
  // could be started.
  void send(SDL_Surface* picture, SDL_Surface* screen, const SDL_Rect* rects, int count);
  // Returns once the picture is copied and may be drawn on again; copies what is left of it
  // alongside the thread rather than wait idle.
  void copied();
  // Waits for the present in flight, if any; false when the window did not take it.
  bool wait();
  bool inFlight() const { return inFlight_; }

 private:
  enum class Stage { Idle, Copying, Sending };
  static int run(void* self);
  void serve();
  // Copies strips until none is left to take; the one who copies the last strip ends the
  // copying stage.
  void copyStrips();
  bool sendNow();

  SDL_Window* window_;
  SDL_Thread* thread_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  // The present in flight: the thread's alone while the stage is not Idle.
  SDL_Surface* picture_ = nullptr;
  SDL_Surface* screen_ = nullptr;
  std::vector<SDL_Rect> rects_;
  std::vector<SDL_Rect> strips_;  // the rectangles cut into bands of rows, taken one at a time
  std::atomic<int> nextStrip_{0}, stripsDone_{0};
  Stage stage_ = Stage::Idle;
  bool quitting_ = false;
  bool sentOk_ = true;
  bool inFlight_ = false;  // the main thread's own view: sent and not yet waited for
};

}  // namespace desktop

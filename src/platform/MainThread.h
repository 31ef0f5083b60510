#pragma once
#include <functional>

namespace platform {

// How a service hands its results to the game's main thread. Both may be called from any
// thread; work posted after the game has gone is dropped.
struct MainThread {
  std::function<void(std::function<void()>)> post;
  // Runs the work on the main thread once this many seconds of the game's real clock have
  // passed (a paused game still counts them).
  std::function<void(double seconds, std::function<void()>)> postAfter;
};

}  // namespace platform

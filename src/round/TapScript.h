#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// A round's scripted taps, in seconds after the round's time origin: the end of the frame in
// which its round controller started, which is when a headless run, the auto-player and the
// solver all start counting. Times stay in double all the way: engine time is double, and a
// float loses whole frames once the clock has run for a while.
class TapScript {
 public:
  TapScript() = default;
  explicit TapScript(std::vector<double> seconds) : times_(std::move(seconds)) {}

  // Starts the round's clock at the given engine time; the taps start over.
  void begin(double origin);
  // Starts the clock now for a round that the script plays: a new player's first round opens
  // under the tutorial overlay, which holds back every tap, so the script closes it first, as
  // a player who has read it would; a chapter's rule hint likewise.
  void begin(engine::Engine& engine);
  bool begun() const { return begun_; }
  // Seconds since the origin at the given engine time.
  double roundTime(double engineTime) const { return engineTime - origin_; }

  // Whether the next tap is due at the given engine time; a due tap counts as taken. At most
  // one a call: a key pressed twice before a frame is one press, so of several taps due in one
  // frame the later ones go out on the frames after, none lost.
  bool takeDue(double engineTime);
  // Presses the space key, as a player's tap does, when the next tap is due before this frame.
  bool tapIfDue(engine::Engine& engine);

  const std::vector<double>& times() const { return times_; }
  std::size_t taken() const { return next_; }
  bool finished() const { return next_ >= times_.size(); }

  // A tap exactly at a frame's time belongs to that frame, whatever the clock's last bit.
  static constexpr double kSlack = 1e-9;
  static constexpr const char* kTutorialOverlayTag = "TutView";

 private:
  std::vector<double> times_;
  std::size_t next_ = 0;
  double origin_ = 0.0;
  bool begun_ = false;
};

}  // namespace game

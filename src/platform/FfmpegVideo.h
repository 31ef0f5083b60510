#pragma once
#include "platform/Video.h"

namespace platform {

// Plays clips with FFmpeg's libraries. Each player decodes on a thread of its own a few
// pictures ahead of the clock, so the game's frame only picks up finished pictures. Clips
// carry no sound track of their own; the audio switch is kept for clips that may.
class FfmpegVideo : public VideoService {
 public:
  enum class Pacing {
    RealTime,     // a frame never waits: a late picture is shown when it comes
    EveryPicture  // frames of game time, not of the clock (headless, written frames): each
                  // waits for the picture of its time, so what is written is what plays
  };
  explicit FfmpegVideo(Pacing pacing = Pacing::RealTime) : pacing_(pacing) {}
  std::unique_ptr<VideoPlayer> createPlayer() override;

 private:
  Pacing pacing_;
};

}  // namespace platform

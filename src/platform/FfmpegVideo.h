#pragma once
#include "platform/Video.h"

namespace platform {

// Plays clips with FFmpeg's libraries. Each player decodes on a thread of its own a few
// pictures ahead of the clock, so the game's frame only picks up finished pictures. Clips
// carry no sound track of their own; the audio switch is kept for clips that may.
class FfmpegVideo : public VideoService {
 public:
  std::unique_ptr<VideoPlayer> createPlayer() override;
};

}  // namespace platform

#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>

namespace clips {

// Feeds pictures to the ffmpeg program, which writes them as an H.264 clip (no shell: the
// arguments go to the program as they are).
class ClipEncoder {
 public:
  ClipEncoder(const std::filesystem::path& file, int width, int height, int fps);
  ~ClipEncoder();
  ClipEncoder(const ClipEncoder&) = delete;
  ClipEncoder& operator=(const ClipEncoder&) = delete;

  bool ok() const { return pipe_ >= 0; }
  void add(SDL_Surface* picture);
  // Waits for ffmpeg; false when it failed.
  bool finish();

 private:
  int pipe_ = -1;
  int pid_ = -1;
  int width_, height_;
};

}  // namespace clips

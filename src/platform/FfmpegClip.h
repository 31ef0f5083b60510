#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Video.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace platform {

struct FfmpegLibrary;

// One open clip file: its video stream, read picture by picture as 32-bit pixels.
class FfmpegClip {
 public:
  // Throws std::runtime_error with FFmpeg's reason when the file cannot be opened as a video.
  explicit FfmpegClip(const std::string& file);
  ~FfmpegClip();
  FfmpegClip(const FfmpegClip&) = delete;
  FfmpegClip& operator=(const FfmpegClip&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  double seconds() const { return seconds_; }
  // The next picture, or nullptr at the end of the clip; throws on a broken stream.
  std::shared_ptr<VideoFrame> next();

 private:
  void release();
  bool receive(std::shared_ptr<VideoFrame>& out);
  std::shared_ptr<VideoFrame> convert();

  const FfmpegLibrary& ff_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* decoded_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  int width_ = 0, height_ = 0;
  double seconds_ = 0.0;
  double timeBase_ = 0.0;
  double frameSeconds_ = 1.0 / 30.0;
  int64_t decodedCount_ = 0;
  bool drained_ = false;
};

}  // namespace platform

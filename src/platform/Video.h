#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One decoded picture: 32-bit pixels, 0xAARRGGBB in native byte order, row after row.
struct VideoFrame {
  int width = 0;
  int height = 0;
  double time = 0.0;  // seconds from the clip's start
  std::vector<uint32_t> pixels;
};

// One clip at a time. Preparing opens and decodes the clip's first picture without holding up
// the caller; the player is then prepared, or it has failed and stays unprepared for good. The
// caller moves the playback clock once per frame, so a paused or stepped game sees the same
// pictures as a live one.
class VideoPlayer {
 public:
  virtual ~VideoPlayer() = default;
  // The clip's file; empty for none. A new clip makes the player unprepared again.
  virtual void setClip(const std::string& file) = 0;
  virtual const std::string& clip() const = 0;
  virtual void prepare() = 0;
  virtual bool isPrepared() const = 0;
  // Preparing ended in an error (no clip, a missing or broken file); see error().
  virtual bool failed() const = 0;
  virtual std::string error() const = 0;
  // Plays from the start frame; a player not yet prepared starts once it is.
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  virtual void setStartFrame(int64_t frame) = 0;
  // The clip's length in seconds; 0 until prepared.
  virtual double length() const = 0;
  // Seconds since playback started.
  virtual double time() const = 0;
  virtual void advance(double seconds) = 0;
  // The picture for the current time; nullptr before the first one is decoded.
  virtual std::shared_ptr<const VideoFrame> frame() const = 0;
  virtual void setAudioOutput(bool on) = 0;
  virtual bool audioOutput() const = 0;
};

class VideoService {
 public:
  virtual ~VideoService() = default;
  virtual std::unique_ptr<VideoPlayer> createPlayer() = 0;
};

// Decodes nothing and remembers everything: "prepare <clip>", "play <clip>", "stop <clip>" in
// order. A clip prepares prepareFrames clock steps after prepare() when its file is in
// `available` (every non-empty clip when the list is empty), and shows a plain picture.
class RecordingVideo : public VideoService {
 public:
  std::unique_ptr<VideoPlayer> createPlayer() override;

  std::vector<std::string> available;  // empty: every named file prepares
  std::vector<std::string> events;
  double clipSeconds = 2.0;
  int prepareFrames = 1;
  int playersCreated = 0;
};

}  // namespace platform

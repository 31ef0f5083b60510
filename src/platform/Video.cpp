/*
 * Imitates a video player without decoding: calls are logged in the service's event list, and
 * advance drives both the countdown to prepared and the playback time. Settings such as clip
 * length and available files are read from the service while playing, so a test can change them
 * between steps, and the service has to outlive its players.
 */
#include "platform/Video.h"

#include <algorithm>

namespace platform {

namespace {

class RecordingVideoPlayer : public VideoPlayer {
 public:
  explicit RecordingVideoPlayer(RecordingVideo& service) : service_(service) {}

  void setClip(const std::string& file) override {
    clip_ = file;
    // The old picture stays in frame_, but frame() hides it until the new clip is prepared.
    prepared_ = failed_ = preparing_ = playing_ = false;
  }
  const std::string& clip() const override { return clip_; }
  void prepare() override {
    service_.events.push_back("prepare " + name());
    // A repeated call is logged but does not restart the countdown.
    if (prepared_ || preparing_) return;
    if (!loads()) {
      failed_ = true;
      return;
    }
    preparing_ = true;
    stepsLeft_ = service_.prepareFrames;
    // With prepareFrames 0 the clip is ready inside this call; with 1 it takes one advance.
    if (stepsLeft_ <= 0) finishPreparing();
  }
  bool isPrepared() const override { return prepared_; }
  bool failed() const override { return failed_; }
  std::string error() const override { return failed_ ? "no such clip: " + name() : ""; }
  void play() override {
    service_.events.push_back("play " + name());
    if (failed_) return;
    playing_ = true;
    time_ = 0.0;
    // Logs "prepare" after "play" when the caller has not prepared the clip. Until it is ready
    // playing_ is set, but isPlaying() stays false.
    if (!prepared_ && !preparing_) prepare();
  }
  void stop() override {
    service_.events.push_back("stop " + name());
    playing_ = false;
    time_ = 0.0;
  }
  bool isPlaying() const override { return playing_ && prepared_; }
  void setStartFrame(int64_t) override {}
  double length() const override { return prepared_ ? service_.clipSeconds : 0.0; }
  double time() const override { return time_; }
  void advance(double seconds) override {
    // Counts calls, not seconds. The step that completes preparing also plays: with prepareFrames
    // 1, play() then advance(0.5) leaves time at 0.5.
    if (preparing_ && --stepsLeft_ <= 0) finishPreparing();
    if (!isPlaying()) return;
    time_ += seconds;
    // The time is kept at the end and not reset: a 2.0 second clip stepped by 0.5 stops on the
    // fourth step.
    if (time_ >= service_.clipSeconds) playing_ = false;
  }
  std::shared_ptr<const VideoFrame> frame() const override { return prepared_ ? frame_ : nullptr; }
  void setAudioOutput(bool on) override { audio_ = on; }
  bool audioOutput() const override { return audio_; }

 private:
  std::string name() const { return clip_.empty() ? "none" : clip_; }
  bool loads() const {
    if (clip_.empty()) return false;
    const auto& list = service_.available;
    return list.empty() || std::find(list.begin(), list.end(), clip_) != list.end();
  }
  void finishPreparing() {
    preparing_ = false;
    prepared_ = true;
    auto picture = std::make_shared<VideoFrame>();
    picture->width = 2;
    picture->height = 2;
    picture->pixels.assign(4, 0xff2080c0u);
    frame_ = picture;
  }

  RecordingVideo& service_;
  std::string clip_;
  bool prepared_ = false, failed_ = false, preparing_ = false, playing_ = false, audio_ = true;
  int stepsLeft_ = 0;
  double time_ = 0.0;
  std::shared_ptr<const VideoFrame> frame_;
};

}  // namespace

std::unique_ptr<VideoPlayer> RecordingVideo::createPlayer() {
  ++playersCreated;
  return std::make_unique<RecordingVideoPlayer>(*this);
}

}  // namespace platform

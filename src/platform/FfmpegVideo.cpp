#include "platform/FfmpegVideo.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/FfmpegClip.h"

namespace platform {

namespace {

// Pictures decoded ahead of the clock: enough to ride out a slow decode, few enough to stay
// small (a 540 x 960 picture is 2 MB).
constexpr size_t kAhead = 3;
// How long a frame that waits for its picture waits at most: a decoder stuck on a broken
// file must not stop the game.
constexpr auto kLongestWait = std::chrono::seconds(5);

class FfmpegVideoPlayer : public VideoPlayer {
 public:
  explicit FfmpegVideoPlayer(bool waitForPictures) : waitForPictures_(waitForPictures) {}
  ~FfmpegVideoPlayer() override { halt(); }

  void setClip(const std::string& file) override {
    halt();
    clip_ = file;
    reset();
  }
  const std::string& clip() const override { return clip_; }

  void prepare() override {
    if (worker_.joinable()) return;
    reset();
    if (clip_.empty()) {
      fail("no clip");
      return;
    }
    quit_ = false;
    worker_ = std::thread([this] { decodeAll(); });
    if (!waitForPictures_) return;
    std::unique_lock lock(mutex_);
    delivered_.wait_for(lock, kLongestWait, [&] { return prepared_ || failed_ || ended_; });
  }
  bool isPrepared() const override { return prepared_; }
  bool failed() const override { return failed_; }
  std::string error() const override {
    std::lock_guard lock(mutex_);
    return error_;
  }

  void play() override {
    if (failed_) return;
    if (playedOnce_) {  // again from the start: a fresh pass through the file
      halt();
      prepare();
    } else if (!worker_.joinable()) {
      prepare();
    }
    playing_ = true;
    playedOnce_ = true;
    time_ = 0.0;
  }
  void stop() override {
    playing_ = false;
    time_ = 0.0;
  }
  bool isPlaying() const override { return playing_; }
  void setStartFrame(int64_t frame) override { startFrame_ = frame < 0 ? 0 : frame; }
  double length() const override { return prepared_ ? length_.load() : 0.0; }
  double time() const override { return time_; }

  void advance(double seconds) override {
    if (!playing_ || !prepared_) return;
    time_ += seconds;
    std::unique_lock lock(mutex_);
    bool took = false;
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    while (true) {
      while (!queue_.empty() && queue_.front()->time <= time_) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
        took = true;
      }
      // A picture after this time is queued, or none will come: the current one is right.
      if (!waitForPictures_ || !queue_.empty() || ended_ || failed_ || quit_) break;
      wake_.notify_one();  // the decoder has room
      if (delivered_.wait_until(lock, giveUp) == std::cv_status::timeout) break;
    }
    const bool over = ended_ && queue_.empty() && time_ >= length_;
    lock.unlock();
    if (took) wake_.notify_one();
    if (over) playing_ = false;
  }

  std::shared_ptr<const VideoFrame> frame() const override {
    std::lock_guard lock(mutex_);
    return current_;
  }
  void setAudioOutput(bool on) override { audio_ = on; }
  bool audioOutput() const override { return audio_; }

 private:
  void reset() {
    std::lock_guard lock(mutex_);
    prepared_ = failed_ = ended_ = false;
    error_.clear();
    queue_.clear();
    current_.reset();
    length_ = 0.0;
    time_ = 0.0;
  }
  void fail(const std::string& why) {
    std::lock_guard lock(mutex_);
    error_ = why;
    failed_ = true;
    delivered_.notify_all();
  }
  void halt() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  // The decoding thread: opens the clip, hands over the first picture (the player is then
  // prepared) and keeps kAhead pictures queued until the clip ends or the player lets go.
  void decodeAll() {
    try {
      FfmpegClip file(clip_);
      double origin = -1.0;
      for (int64_t index = 0;; ++index) {
        auto picture = file.next();
        if (!picture) break;
        if (origin < 0.0) origin = picture->time;
        picture->time -= origin;
        if (index < startFrame_) continue;
        if (!deliver(std::move(picture), file)) return;
      }
      std::lock_guard lock(mutex_);
      ended_ = true;
      delivered_.notify_all();
      if (!prepared_) {  // a clip without one picture
        error_ = "no pictures in " + clip_;
        failed_ = true;
      }
    } catch (const std::exception& e) {
      fail(e.what());
    }
  }
  // False when the player let go while waiting for room.
  bool deliver(std::shared_ptr<VideoFrame> picture, const FfmpegClip& file) {
    std::unique_lock lock(mutex_);
    if (!prepared_) {
      length_ = file.seconds() > 0.0 ? file.seconds() : picture->time;
      current_ = std::move(picture);
      prepared_ = true;
      delivered_.notify_all();
      return !quit_;
    }
    wake_.wait(lock, [&] { return quit_ || queue_.size() < kAhead; });
    if (quit_) return false;
    queue_.push_back(std::move(picture));
    delivered_.notify_all();
    return true;
  }

  std::string clip_;
  int64_t startFrame_ = 0;
  std::thread worker_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;       // the decoder: there is room for a picture
  std::condition_variable delivered_;  // a waiting frame: a picture came, or the clip ended
  const bool waitForPictures_;
  std::deque<std::shared_ptr<const VideoFrame>> queue_;
  std::shared_ptr<const VideoFrame> current_;
  std::string error_;
  bool quit_ = false;
  bool ended_ = false;
  std::atomic<bool> prepared_{false}, failed_{false};
  std::atomic<double> length_{0.0};
  bool playing_ = false, playedOnce_ = false, audio_ = true;
  double time_ = 0.0;
};

}  // namespace

std::unique_ptr<VideoPlayer> FfmpegVideo::createPlayer() {
  return std::make_unique<FfmpegVideoPlayer>(pacing_ == Pacing::EveryPicture);
}

}  // namespace platform

/*
 * Two audio devices that make no sound. The silent one's players keep their clip and loop flag but
 * never report playing; the recording one's players write play and stop calls into the device's
 * single events list, which keeps the order across players. Those players hold a reference to that
 * list, so the device must outlive them.
 */
#include "platform/Audio.h"

#include <algorithm>

namespace platform {

namespace {

class RecordingPlayer : public AudioPlayer {
 public:
  RecordingPlayer(std::vector<std::string>& events, int index) : events_(events), name_("player" + std::to_string(index)) {}
  void setClip(std::shared_ptr<AudioClip> clip) override { clip_ = std::move(clip); }
  std::shared_ptr<AudioClip> clip() const override { return clip_; }
  void setLoop(bool loop) override { loop_ = loop; }
  bool loop() const override { return loop_; }
  void play() override {
    // Without a clip the call is still recorded but nothing counts as playing; with one, the flag
    // stays set until stop, since no time passes here.
    playing_ = clip_ != nullptr;
    // The first player looping a clip with path "click" records "player1 play click loop"; without
    // a clip the path reads "none".
    events_.push_back(name_ + " play " + (clip_ ? clip_->path : "none") + (loop_ ? " loop" : ""));
  }
  void stop() override {
    playing_ = false;
    events_.push_back(name_ + " stop");
  }
  bool isPlaying() const override { return playing_; }

 private:
  std::vector<std::string>& events_;
  std::string name_;
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  bool playing_ = false;
};

class SilentPlayer : public AudioPlayer {
 public:
  void setClip(std::shared_ptr<AudioClip> clip) override { clip_ = std::move(clip); }
  std::shared_ptr<AudioClip> clip() const override { return clip_; }
  void setLoop(bool loop) override { loop_ = loop; }
  bool loop() const override { return loop_; }
  void play() override {}
  void stop() override {}
  bool isPlaying() const override { return false; }  // a sound without output is over at once

 private:
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
};

}  // namespace

std::shared_ptr<AudioClip> SilentAudio::loadClip(const std::string& resourcePath) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = resourcePath;
  return clip;
}

std::unique_ptr<AudioPlayer> SilentAudio::createPlayer() { return std::make_unique<SilentPlayer>(); }

std::shared_ptr<AudioClip> RecordingAudio::loadClip(const std::string& resourcePath) {
  // Paths are compared whole, and an empty list skips the check.
  if (!available.empty() && std::find(available.begin(), available.end(), resourcePath) == available.end())
    return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->path = resourcePath;
  clip->seconds = 1.f;
  return clip;
}

std::unique_ptr<AudioPlayer> RecordingAudio::createPlayer() {
  // Raised before use, so numbering starts at player1.
  return std::make_unique<RecordingPlayer>(events, ++playersCreated);
}

}  // namespace platform

/*
 * Turns calls to the analytics, audio and haptics services into lines of text. Each double shares
 * ownership of the vector with the test, which can clear it between steps and compare it whole.
 * The audio device passes the same pointer on to its players, so a sound takes its place among the
 * events and haptics. Nothing locks the vector, so the calls have to come from one thread.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/Haptics.h"

namespace testsupport {

// One ordered list of what a press made the platform do: "event <name>", "sound <clip>",
// "haptic <kind>". Analytics, audio and haptics doubles write into the same journal, so a
// test can check the order of a press's steps across services.
using Journal = std::vector<std::string>;

class JournalAnalytics : public platform::Analytics {
 public:
  explicit JournalAnalytics(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
  void logEvent(const std::string& name, const std::string& parameter, double value) override {
    journal_->push_back("event " + name);
    // The expected call repeats the name as parameter with value 1.0. Anything else adds a second
    // line, which breaks a whole-journal comparison: logEvent("a", "b", 1.0) gives "event a", then
    // "event with odd parameter b".
    if (parameter != name || value != 1.0) journal_->push_back("event with odd parameter " + parameter);
  }

 private:
  std::shared_ptr<Journal> journal_;
};

class JournalAudio : public platform::AudioDevice {
 public:
  explicit JournalAudio(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
  // Looks up no file: whatever the path, a clip comes back, and play() later journals that path.
  std::shared_ptr<platform::AudioClip> loadClip(const std::string& resourcePath) override {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->path = resourcePath;
    return clip;
  }
  std::unique_ptr<platform::AudioPlayer> createPlayer() override { return std::make_unique<Player>(journal_); }

 private:
  class Player : public platform::AudioPlayer {
   public:
    explicit Player(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    void setClip(std::shared_ptr<platform::AudioClip> clip) override { clip_ = std::move(clip); }
    std::shared_ptr<platform::AudioClip> clip() const override { return clip_; }
    void setLoop(bool loop) override { loop_ = loop; }
    bool loop() const override { return loop_; }
    void play() override {
      playing_ = true;
      journal_->push_back("sound " + (clip_ ? clip_->path : std::string("none")));
    }
    // The only way playing ends: a clip never runs out here, looped or not.
    void stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }

   private:
    std::shared_ptr<Journal> journal_;
    std::shared_ptr<platform::AudioClip> clip_;
    bool loop_ = false;
    bool playing_ = false;
  };
  std::shared_ptr<Journal> journal_;
};

class JournalHaptics : public platform::Haptics {
 public:
  explicit JournalHaptics(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
  void play(platform::HapticKind kind) override {
    journal_->push_back(std::string("haptic ") + platform::hapticName(kind));
  }

 private:
  std::shared_ptr<Journal> journal_;
};

// Complete journal lines, so the prefixes must match what the doubles above write.
inline const std::string kClick = "sound Audio/PWCore/PWForwardSound";
inline const std::string kLight = "haptic light";

}  // namespace testsupport

#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A sound loaded from the game's resources.
struct AudioClip {
  std::string path;
  float seconds = 0.f;
  virtual ~AudioClip() = default;
};

// One playback channel: holds one clip at a time, loops or not.
class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  virtual void setClip(std::shared_ptr<AudioClip> clip) = 0;
  virtual std::shared_ptr<AudioClip> clip() const = 0;
  virtual void setLoop(bool loop) = 0;
  virtual bool loop() const = 0;
  virtual void play() = 0;  // from the start
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // nullptr when the resource is missing or is not a sound.
  virtual std::shared_ptr<AudioClip> loadClip(const std::string& resourcePath) = 0;
  virtual std::unique_ptr<AudioPlayer> createPlayer() = 0;
};

// The device of a game without sound output (headless runs, tools): every clip loads, every
// player is silent and nothing is kept, so a game of any length holds no more than at its start.
class SilentAudio : public AudioDevice {
 public:
  std::shared_ptr<AudioClip> loadClip(const std::string& resourcePath) override;
  std::unique_ptr<AudioPlayer> createPlayer() override;
};

// For tests. Plays nothing and remembers everything: "play <clip>", "stop <clip>" in order. Clips load
// for the paths it was told exist (all paths when none were named).
class RecordingAudio : public AudioDevice {
 public:
  std::shared_ptr<AudioClip> loadClip(const std::string& resourcePath) override;
  std::unique_ptr<AudioPlayer> createPlayer() override;

  std::vector<std::string> available;  // empty: every path loads
  std::vector<std::string> events;
  int playersCreated = 0;
};

}  // namespace platform

#pragma once
#include <memory>
#include <string>

#include "engine/data/Describable.h"
#include "platform/Video.h"

namespace engine {
class Camera;
}

namespace game {

// A clip from the game's resources drawn over what a camera sees (on its near plane), with
// the camera image showing through by 1 - targetCameraAlpha. It plays on the real clock, so a
// paused round does not hold it. A missing or broken clip leaves it unprepared, with one log
// line; it never holds up the game.
class VideoPlayer : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<VideoPlayer>& t);
  void update() override;
  void onDestroy() override;

  // "Videos/PWApp/ATutVid" plays resources/Videos/PWApp/ATutVid.mp4; empty: no clip.
  void setClip(const std::string& resourcePath);
  const std::string& clipPath() const { return clip; }
  bool hasClip() const;
  void Prepare();
  bool isPrepared() const;
  // Preparing has ended without a picture: no clip, no video service, a broken file.
  bool prepareFailed() const;
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds; 0 until prepared.
  float length() const;
  double playTime() const;
  std::shared_ptr<const platform::VideoFrame> currentFrame() const;
  void setAudioOutput(bool on);
  bool audioOutputOn() const;

  static constexpr const char* kFileExtension = ".mp4";

  std::string clip;
  int32_t startFrame = 0;
  std::string renderMode = "cameraNearPlane";
  engine::Ref<engine::Camera> targetCamera;
  float targetCameraAlpha = 1.f;
  bool audioOutput = true;

 private:
  platform::VideoPlayer* player();
  std::string fileForClip();

  std::unique_ptr<platform::VideoPlayer> player_;
  std::string loadedClip_;
  bool noService_ = false;
  bool reported_ = false;
};

}  // namespace game

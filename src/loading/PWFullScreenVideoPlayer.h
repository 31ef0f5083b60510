#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"
#include "engine/routine/Routine.h"

namespace game {

class PWPreferences;
class VideoPlayer;

// A full-screen clip over whatever scene shows: a copy of the video-player template wired to
// the scene's menu camera, with a coloured caption and up to two close buttons. The caller
// drives the clip through videoPlayerObjPlayer; this neither starts it nor removes itself.
class PWFullScreenVideoPlayer : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWFullScreenVideoPlayer>& t);

  void CreateVideoPlayer(const std::string& videoName, const std::string& labelS, bool closeButtonA,
                         bool closeButtonB);
  void ClearAlerts();
  void AssignCamera();
  void ChangeVideo(const std::string& VideoName);
  engine::Routine PlayVideoLaunch();
  // The first direct child of objC tagged tagC; nullptr when there is none.
  static engine::SceneObject* FindChild(engine::SceneObject* objC, const std::string& tagC);
  // The caption's colour for a caption text; false keeps the template's.
  static bool CaptionColour(const std::string& labelS, glm::vec4& colour);

  static constexpr const char* kTemplate = "PW/PWPrefabs/PWFullScreenVideoPlayer";
  static constexpr const char* kVideoFolder = "Videos/PWApp/";
  static constexpr const char* kRootTag = "PWFullScreenVideoPlayer";
  static constexpr const char* kVideoCanvasTag = "PWFullScreenVideo";
  static constexpr const char* kVideoTag = "VideoPlayer";
  static constexpr const char* kOverlayTag = "PWFullScreenOverlay";
  static constexpr const char* kCaptionTag = "VideoPlayerLabel";
  static constexpr const char* kCloseATag = "FullScreenVideoCloseButton";
  static constexpr const char* kCloseRTag = "FullScreenVideoCloseButtonR";
  static constexpr const char* kCameraTag = "MenuCamera";

  engine::Ref<VideoPlayer> videoPlayerObjPlayer;

 private:
  void wireVideo(engine::SceneObject& root, const std::string& videoName);
  void wireOverlay(engine::SceneObject& root, const std::string& labelS, bool closeButtonA, bool closeButtonB);
  bool soundOn();
};

}  // namespace game

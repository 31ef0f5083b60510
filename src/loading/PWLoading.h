#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"
#include "state/TracedComponent.h"

namespace engine {
class SceneLoad;
}

namespace game {

class PWPreferences;
class PWAlertView;
class PWFullScreenVideoPlayer;
class VideoPlayer;

// Moves the game from one scene to another, directly or through the loading scene, where a
// clip may play (the tutorial once before the first game, a short one after a round) and the
// target scene is then built over several frames while a bar follows it. It lives on the
// persistent services object, so its routines outlive the scenes they replace.
class PWLoading : public TracedComponent {
 public:
  enum class Scene { PWLoading = 0, PWSplash = 1, PWMenu = 2, PWCore = 3 };
  static const char* sceneName(Scene scene);
  static void describe(engine::TypeBuilder<PWLoading>& t);

  void Load(Scene scene, bool loadingScreen, bool videoScreen, float waitTimePassed);
  void LoaderCallback();
  void CloseButtonEarly();
  float GetLoadingProgress();

  engine::Routine ExecuteSceneLoadAfterTime(float time);
  engine::Routine LoadSceneAsync(Scene scene);
  engine::Routine WaitForVideoPrepare(engine::Ref<VideoPlayer> player, engine::Ref<PWFullScreenVideoPlayer> view);
  engine::Routine FadeInVideo(engine::Ref<VideoPlayer> player);
  engine::Routine WaitForVideoPlayer(engine::Ref<VideoPlayer> player, engine::Ref<PWFullScreenVideoPlayer> view);

  static constexpr float kFadeStep = 0.1f;
  static constexpr int kFadeSteps = 10;
  static constexpr float kFadeStepSeconds = 0.05f;
  static constexpr float kIdleProgress = 0.1f;

  float waitTime = 0.1f;
  float progressAmount = kIdleProgress;
  bool progessUpdates = false;
  // The pending work for the loading scene's first frame, and the scene build in progress.
  // There is one loader per app, on the persistent object, so these are the app's only ones.
  std::function<void()> onLoaderCallback;
  std::shared_ptr<const engine::SceneLoad> loadingAsyncOperation;
  engine::Ref<PWAlertView> alertView;
  Scene sceneS = Scene::PWLoading;
  bool EarlyExit = false;

 private:
  void pendingWork(Scene scene, bool videoScreen);
  void playBetweenScenes(const std::string& videoName, const std::string& labelS, bool closeButtonA);
  // The next clip number of a rotating counter: reads n, stores n + 1 (1 after 3).
  int nextClipNumber(const char* counterKey);
  // Starts the wait before the scene load, unless a load is already owed for this video.
  void loadAfterVideo();

  // A clip is up and its end (or a close) has yet to start the load: a second close, or one
  // after the end, starts nothing.
  bool videoOwesLoad_ = false;
};

}  // namespace game

/*
 * Carries a scene change from the request to the finished load. Load either loads the target at
 * once or parks the remaining work in onLoaderCallback and opens the loading scene, whose first
 * frame runs it through LoaderCallback. That work plays a clip first or goes straight to the timed
 * wait; either way ExecuteSceneLoadAfterTime and then LoadSceneAsync finish the job. The target
 * and the wait are kept in sceneS and waitTime, so a later Load replaces them for routines still
 * on their way. A clip's end and its close button compete to start the load, and videoOwesLoad_
 * and EarlyExit settle which one does.
 */
#include "loading/PWLoading.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/scene/SceneLoad.h"
#include "engine/store/Store.h"
#include "loading/AdBanner.h"
#include "loading/PWFullScreenVideoPlayer.h"
#include "loading/VideoPlayer.h"
#include "state/PWPreferences.h"
#include "state/StoredKeys.h"

namespace game {

const char* PWLoading::sceneName(Scene scene) {
  switch (scene) {
    case Scene::PWLoading: return "PWLoading";
    case Scene::PWSplash: return "PWSplash";
    case Scene::PWMenu: return "PWMenu";
    case Scene::PWCore: return "PWCore";
  }
  return "PWLoading";
}

void PWLoading::describe(engine::TypeBuilder<PWLoading>& t) {
  t.field("DEBUG_MODE", &PWLoading::DEBUG_MODE)
      .field("waitTime", &PWLoading::waitTime)
      .method("CloseButtonEarly", &PWLoading::CloseButtonEarly)
      .method("LoaderCallback", &PWLoading::LoaderCallback);
}

void PWLoading::Load(Scene scene, bool loadingScreen, bool videoScreen, float waitTimePassed) {
  sceneS = scene;
  copyDebugFlag();
  trace("Load");
  waitTime = waitTimePassed;
  if (loadingScreen) {
    progessUpdates = true;
    // The scene and the video flag are captured by value because this runs only after the loading
    // scene has replaced the current one.
    onLoaderCallback = [this, scene, videoScreen] { pendingWork(scene, videoScreen); };
    engine().loadScene(sceneName(Scene::PWLoading));
    return;
  }
  trace("Load Scene");
  engine().loadScene(sceneName(scene));
}

void PWLoading::LoaderCallback() {
  if (onLoaderCallback) {
    // Taken out and cleared before it runs, so a Load made from inside the work can park a new
    // callback without losing it. A second call finds nothing to run.
    auto work = std::move(onLoaderCallback);
    onLoaderCallback = nullptr;
    work();
  }
  trace("LoaderCallback");
}

int PWLoading::nextClipNumber(const char* counterKey) {
  const int n = store().getInt(counterKey);
  // From a stored 1 the calls return 1, 2, 3, 1. A stored value above 3 is returned once, then the
  // count restarts at 1.
  store().setInt(counterKey, n >= 3 ? 1 : n + 1);  // n + 1 of the largest n would overflow
  store().save();
  return n;
}

void PWLoading::pendingWork(Scene scene, bool videoScreen) {
  trace("onLoaderCallback");
  const std::string result = store().getText(stored::LastLevelResult);
  const std::string tutorial = store().getText(stored::TutorialVideo);
  if (videoScreen && scene == Scene::PWCore && tutorial == "toplay") {
    // Marked as played and saved before the clip starts, so the tutorial is not offered again even
    // if the app is closed halfway through.
    store().setText(stored::TutorialVideo, "played");
    store().save();
    playBetweenScenes("ATutVid", "", true);
  } else if (videoScreen && scene == Scene::PWMenu && result == "fail") {
    playBetweenScenes("FailVid" + std::to_string(nextClipNumber(stored::FailVidCounter)), "LEVEL FAILED", false);
  } else if (videoScreen && scene == Scene::PWMenu && result == "pass") {
    // With a stored counter of 2 this plays "PassVid2" and leaves 3 for the next pass. Fails
    // rotate on their own counter.
    playBetweenScenes("PassVid" + std::to_string(nextClipNumber(stored::PassVidCounter)), "LEVEL COMPLETE", false);
  } else {
    startRoutine(ExecuteSceneLoadAfterTime(waitTime));
  }
}

void PWLoading::playBetweenScenes(const std::string& videoName, const std::string& labelS, bool closeButtonA) {
  auto& view = object().addComponent<PWFullScreenVideoPlayer>();
  view.CreateVideoPlayer(videoName, labelS, closeButtonA, false);
  auto player = view.videoPlayerObjPlayer;
  // The clip starts unseen and fades in over the loading view.
  if (auto* p = player.lock()) {
    p->targetCameraAlpha = 0.f;
    p->Prepare();
  }
  // Set before the routine starts, because a failed preparation clears it through loadAfterVideo.
  // Set afterwards, it could stay raised with no clip left to lower it.
  videoOwesLoad_ = true;
  startRoutine(WaitForVideoPrepare(player, view.ref<PWFullScreenVideoPlayer>()));
}

engine::Routine PWLoading::WaitForVideoPrepare(engine::Ref<VideoPlayer> player, engine::Ref<PWFullScreenVideoPlayer> view) {
  while (true) {
    auto* p = player.lock();
    if (p && p->isPrepared()) break;
    if (!p || p->prepareFailed()) {
      // A clip that cannot play must not hold the player in the loading scene.
      trace("video could not be prepared");
      loadAfterVideo();
      co_return;
    }
    co_await engine::nextFrame();
  }
  // The lock cannot be empty here: the loop has just checked the player, and nothing has been
  // awaited since.
  player.lock()->Play();
  startRoutine(FadeInVideo(player));
  startRoutine(WaitForVideoPlayer(player, view));
}

engine::Routine PWLoading::FadeInVideo(engine::Ref<VideoPlayer> player) {
  // Ten steps over half a second. Counted whole: a float counting down from 1 by 0.1 stays a
  // hair above 0 after ten steps and would take an eleventh.
  for (int step = 0; step < kFadeSteps; ++step) {
    // The cap is needed because ten additions of 0.1 in float land slightly above 1.
    if (auto* p = player.lock()) p->targetCameraAlpha = std::min(p->targetCameraAlpha + kFadeStep, 1.f);
    co_await engine::wait(kFadeStepSeconds);
  }
}

engine::Routine PWLoading::WaitForVideoPlayer(engine::Ref<VideoPlayer> player, engine::Ref<PWFullScreenVideoPlayer>) {
  // The clip's end is timed from its length, not observed. A player that has gone gives 0 and the
  // load follows without delay.
  const float seconds = player ? player.lock()->length() : 0.f;
  co_await engine::wait(seconds);
  AdBanner::Show(engine());
  // The close button has already started the load. The flag is lowered here so that it does not
  // swallow the next clip's load.
  if (EarlyExit) {
    EarlyExit = false;
    co_return;
  }
  loadAfterVideo();
}

void PWLoading::loadAfterVideo() {
  if (EarlyExit) {  // closed while the clip was still being prepared: the close has started the load
    EarlyExit = false;
    return;
  }
  videoOwesLoad_ = false;
  startRoutine(ExecuteSceneLoadAfterTime(waitTime));
}

void PWLoading::CloseButtonEarly() {
  if (!videoOwesLoad_) {
    trace("CloseButtonEarly - no video waits for its end");
    return;
  }
  // The two flags work as a pair: the first turns a second press away, the second tells the clip's
  // routine, still waiting, not to load again.
  videoOwesLoad_ = false;
  EarlyExit = true;
  AdBanner::Show(engine());
  startRoutine(ExecuteSceneLoadAfterTime(waitTime));
}

engine::Routine PWLoading::ExecuteSceneLoadAfterTime(float time) {
  co_await engine::wait(time);
  trace("ExecuteSceneLoadAfterTime");
  // The target is read after the wait, so it is the scene of the latest Load.
  startRoutine(LoadSceneAsync(sceneS));
}

engine::Routine PWLoading::LoadSceneAsync(Scene scene) {
  co_await engine::nextFrame();
  loadingAsyncOperation = engine().loadSceneAsync(sceneName(scene));
  // This local copy keeps the load alive while it is polled, and shows afterwards whether the
  // member still holds the same one.
  auto load = loadingAsyncOperation;
  // Polled, not awaited through a capturing condition: this compiler destroys a temporary
  // inside a co_await twice, and the second release of the captured load freed it early.
  while (!load->isDone()) co_await engine::nextFrame();
  trace("LoadingAsyncOperation Completed");
  // A newer load may have taken the member over; clearing it then would cut the progress bar off
  // from the load it follows.
  if (loadingAsyncOperation == load) loadingAsyncOperation = nullptr;
  progessUpdates = false;
  progressAmount = kIdleProgress;
}

float PWLoading::GetLoadingProgress() {
  // With no scene build under way, such as while a clip plays, the progress rests at the idle 0.1.
  progressAmount = loadingAsyncOperation ? loadingAsyncOperation->progress() : kIdleProgress;
  return progressAmount;
}

}  // namespace game

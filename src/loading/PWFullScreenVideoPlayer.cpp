/*
 * Builds the full-screen clip view from its template and finds its parts by tag, one level at a
 * time. CreateVideoPlayer copies the template, then wires the video canvas and the overlay
 * separately, so a part missing from one does not stop the other. The link to the caller is
 * videoPlayerObjPlayer: wireVideo fills it, and ChangeVideo, AssignCamera and PlayVideoLaunch do
 * nothing while it is empty.
 */
#include "loading/PWFullScreenVideoPlayer.h"

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "feedback/PWAudioManager.h"
#include "loading/AdBanner.h"
#include "loading/VideoPlayer.h"
#include "state/PWPreferences.h"

namespace game {

void PWFullScreenVideoPlayer::describe(engine::TypeBuilder<PWFullScreenVideoPlayer>& t) {
  t.field("DEBUG_MODE", &PWFullScreenVideoPlayer::DEBUG_MODE)
      .method("ClearAlerts", &PWFullScreenVideoPlayer::ClearAlerts)
      .method("AssignCamera", &PWFullScreenVideoPlayer::AssignCamera);
}

// A null objC is accepted so that lookups can be chained: a missing canvas simply yields a missing
// child. Children already marked destroyed are passed over.
engine::SceneObject* PWFullScreenVideoPlayer::FindChild(engine::SceneObject* objC, const std::string& tagC) {
  if (!objC) return nullptr;
  for (auto& child : objC->children())
    if (child->tag == tagC && !child->destroyed()) return child.get();
  return nullptr;
}

bool PWFullScreenVideoPlayer::CaptionColour(const std::string& labelS, glm::vec4& colour) {
  if (labelS == "NEW BEST" || labelS == "LEVEL COMPLETE") colour = {0.f, 1.f, 0.f, 1.f};
  else if (labelS == "FAIL" || labelS == "LEVEL FAILED") colour = {1.f, 0.f, 0.f, 1.f};
  else if (labelS == "TUTORIAL") colour = {1.f, 1.f, 1.f, 1.f};
  else return false;
  return true;
}

void PWFullScreenVideoPlayer::CreateVideoPlayer(const std::string& videoName, const std::string& labelS,
                                                bool closeButtonA, bool closeButtonB) {
  copyDebugFlag();
  auto tmpl = engine().resources().loadTemplate(kTemplate);
  // The wiring starts from a single object, so a template with no root or several is refused.
  // videoPlayerObjPlayer then stays as it was, and on a new component the caller finds it empty.
  if (!tmpl || tmpl->roots.size() != 1) {
    trace("Null prefab resource");
    return;
  }
  auto copy = engine().instantiate(*tmpl, {1.f, 1.f, 1.f});
  if (!copy) return;
  wireVideo(*copy, videoName);
  wireOverlay(*copy, labelS, closeButtonA, closeButtonB);
}

void PWFullScreenVideoPlayer::wireVideo(engine::SceneObject& root, const std::string& videoName) {
  engine::SceneObject* canvas = FindChild(&root, kVideoCanvasTag);
  if (auto* c = canvas ? canvas->getComponent<engine::Canvas>() : nullptr) c->mode = "camera";
  engine::SceneObject* video = FindChild(canvas, kVideoTag);
  auto* player = video ? video->getComponent<VideoPlayer>() : nullptr;
  if (!player) return;
  // Must be set before the next two calls, since both reach the player through this reference.
  videoPlayerObjPlayer = player->ref<VideoPlayer>();
  ChangeVideo(videoName);
  AssignCamera();
  if (!soundOn()) player->setAudioOutput(false);
}

void PWFullScreenVideoPlayer::wireOverlay(engine::SceneObject& root, const std::string& labelS, bool closeButtonA,
                                          bool closeButtonB) {
  engine::SceneObject* overlay = FindChild(&root, kOverlayTag);
  if (auto* c = overlay ? overlay->getComponent<engine::Canvas>() : nullptr) c->mode = "overlay";
  if (auto* caption = FindChild(overlay, kCaptionTag))
    if (auto* label = caption->getComponent<engine::TextLabel>()) {
      label->text = labelS;
      // The result can be ignored, because an unknown caption leaves the label's colour untouched.
      CaptionColour(labelS, label->color);
    }
  if (auto* a = FindChild(overlay, kCloseATag)) a->setActive(closeButtonA);
  if (auto* r = FindChild(overlay, kCloseRTag)) r->setActive(closeButtonB);
  // The banner goes only when a close button shows. Bringing it back is left to the caller;
  // PWLoading does so when the clip ends or is closed.
  if (closeButtonA || closeButtonB) AdBanner::Hide(engine());
}

// With no audio manager in reach the sound counts as on, and the player keeps its own audio
// setting.
bool PWFullScreenVideoPlayer::soundOn() {
  auto audio = find<PWAudioManager>();
  return !audio || audio->IsSoundAvailable();
}

void PWFullScreenVideoPlayer::ClearAlerts() {
  try {
    if (auto view = findWithTag(kRootTag)) {
      view->setActive(false);  // gone from every search at once, destroyed at the frame's end
      engine().destroy(*view);
    }
  } catch (const std::exception& e) {
    traceCaught(e, "e: ");
  }
}

void PWFullScreenVideoPlayer::AssignCamera() {
  auto* player = videoPlayerObjPlayer.lock();
  if (!player) return;
  player->startFrame = 0;
  player->renderMode = "cameraNearPlane";
  auto camera = findWithTag(kCameraTag);
  auto* c = camera ? camera->getComponent<engine::Camera>() : nullptr;
  // When no menu camera is found the target is emptied, so no reference to an earlier scene's
  // camera lingers.
  player->targetCamera = c ? c->ref<engine::Camera>() : engine::Ref<engine::Camera>();
}

void PWFullScreenVideoPlayer::ChangeVideo(const std::string& VideoName) {
  if (auto* player = videoPlayerObjPlayer.lock()) player->setClip(std::string(kVideoFolder) + VideoName);
}

// Waits without starting the clip, and ends once the player is prepared or gone. The reference is
// locked anew each frame because the player may be destroyed in between.
engine::Routine PWFullScreenVideoPlayer::PlayVideoLaunch() {
  while (true) {
    auto* player = videoPlayerObjPlayer.lock();
    if (!player || player->isPrepared()) co_return;
    co_await engine::nextFrame();
  }
}

}  // namespace game

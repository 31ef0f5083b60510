/*
 * Shares the game's text, store link and latest screenshot through the platform's share sheet.
 * ShareThisApp() waits for a capture under way, showCanvas() puts up the share canvas, and
 * ShowFullCanvas() opens the sheet. The answer is posted to the main thread, where
 * ShareResultCallback() resumes the game and takes the canvas down. PWScreenshot fills target and
 * targetPng beforehand; without them the share is text only.
 */
#include "services/PWShareApp.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/render/Texture.h"
#include "engine/store/Store.h"
#include "engine/ui/Layout.h"
#include "feedback/PWVibrationManager.h"
#include "platform/Environment.h"
#include "platform/ShareSheet.h"
#include "services/PWScreenshot.h"
#include "services/ResumableGame.h"
#include "state/PWConfig.h"
#include "state/PWEnvironment.h"
#include "state/PWPreferences.h"

namespace game {

namespace {

// Searches the whole tree, each child before its own descendants, and returns the first match. A
// destroyed child is passed over as a match.
engine::SceneObject* shareChildNamed(engine::SceneObject& root, const std::string& name) {
  for (auto& child : root.children()) {
    if (child->name == name && !child->destroyed()) return child.get();
    if (auto* below = shareChildNamed(*child, name)) return below;
  }
  return nullptr;
}

}  // namespace

void PWShareApp::describe(engine::TypeBuilder<PWShareApp>& t) {
  t.field("DEBUG_MODE", &PWShareApp::DEBUG_MODE)
      .field("shareText", &PWShareApp::shareText)
      .field("shareSubject", &PWShareApp::shareSubject)
      .method("ShareThisApp", &PWShareApp::ShareThisApp);
}

void PWShareApp::start() { copyDebugFlag(); }

void PWShareApp::ShareThisApp() {
  // A capture asked for in the same press lands at the end of the frame; the share waits
  // for it, so the sheet carries the picture of this moment rather than an older one.
  if (auto* shot = PWScreenshot::instance(*this); shot && shot->capturing()) {
    auto self = ref<PWShareApp>();
    shot->whenCaptured([self] {
      if (auto* me = self.lock()) me->showCanvas();
    });
    return;
  }
  showCanvas();
}

void PWShareApp::showCanvas() {
  trace("Share App");
  shareCanvasPF = engine().instantiate(kCanvasTemplate, {1.f, 1.f, 1.f});
  auto* canvas = shareCanvasPF.lock();
  // The canvas shows the captured picture if there is one. Otherwise the picture's backing is
  // hidden and the image made fully transparent, so no blank frame shows. Both ways go on to open
  // the sheet.
  if (target) {
    trace("Target not null");
    if (canvas) {
      if (auto* image = shareChildNamed(*canvas, "ShareImage")) {
        shareImage = image->ref();
        if (auto* picture = image->getComponent<engine::Image>()) picture->texture = target;
      }
      trace("Prefab added to view");
    } else {
      trace("Prefab null");
    }
  } else {
    trace("Target null");
    if (canvas) {
      if (auto* back = shareChildNamed(*canvas, "ShareImageBack")) back->setActive(false);
      if (auto* image = shareChildNamed(*canvas, "ShareImage")) {
        shareImage = image->ref();
        if (auto* picture = image->getComponent<engine::Image>()) picture->color = {1.f, 1.f, 1.f, 0.f};
      }
    }
  }
  ShowFullCanvas();
}

// An empty link is a normal result, given on platforms other than iOS and Android or when the
// environment or PWConfig is absent; the text is then sent without one.
std::string PWShareApp::storeLink() const {
  auto* environment = services().get<platform::Environment>();
  auto config = find<PWConfig>();
  if (!environment || !config) return "";
  if (environment->platform() == platform::Platform::IOS) return config->shareiOSURL;
  if (environment->platform() == platform::Platform::Android) return config->shareAndroidURL;
  return "";
}

std::string PWShareApp::composeText(int32_t level, const std::string& link) const {
  const std::string lead = shareText.empty() ? "Wobblet. " : shareText + " ";
  return lead + "I'm on L" + std::to_string(level) + " " + link;
}

void PWShareApp::ShowFullCanvas() {
  if (RunningInEditor(*this)) return;
  platform::Share share;
  // The image goes along only when both forms of the picture are there. The PNG is copied, so a
  // later share can use it again.
  if (target && !targetPng.empty()) {
    share.imageName = kImageName;
    share.png = targetPng;
  }
  share.subject = shareSubject;
  share.text = composeText(store().getInt("score"), storeLink());
  // The sheet may answer on any thread; the answer is handled on the main thread.
  auto self = ref<PWShareApp>();
  // The poster outlives the engine safely: a late answer is dropped, never sent to a dead queue.
  auto post = engine().poster();
  auto answer = [self, post](platform::ShareResult result, const std::string& app) {
    post([self, result, app] {
      if (auto* me = self.lock()) me->ShareResultCallback(result, app);
    });
  };
  if (auto* sheet = services().get<platform::ShareSheet>())
    sheet->open(std::move(share), answer);
  else
    answer(platform::ShareResult::Unknown, "");
}

// The result is only traced; shared, cancelled or unknown, the steps that follow are the same.
void PWShareApp::ShareResultCallback(platform::ShareResult result, const std::string& app) {
  try {
    trace(std::string("Share result: ") + platform::shareResultName(result) + ", selected app: " + app);
    if (auto vibration = find<PWVibrationManager>()) vibration->LightVibrate();
    auto* game = resumableGame(*this);
    // A round whose end screen has been reached stays as it is; resuming is only for one still
    // being played.
    if (store().getInt("sceneNumber") == 3 && game && !game->endScreenReached()) game->resumeGame();
    // Retiring the component here stops it from taking further pictures; instance() passes over it
    // from now on.
    if (auto* shot = PWScreenshot::instance(*this)) shot->retire();
    if (auto* canvas = shareCanvasPF.lock()) engine().destroy(*canvas);
  } catch (const std::exception& e) {
    traceCaught(e);
  }
}

}  // namespace game

/*
 * Renders the camera to a picture at the end of a frame and hands it to PWShareApp. Requests start
 * RecordFrame(), which counts itself as pending, captures, then runs the callbacks queued by
 * whenCaptured().
 */
#include "services/PWScreenshot.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/render/Texture.h"
#include "platform/Picture.h"
#include "services/PWShareApp.h"
#include "state/PWPreferences.h"

namespace game {

void PWScreenshot::describe(engine::TypeBuilder<PWScreenshot>& t) {
  t.field("DEBUG_MODE", &PWScreenshot::DEBUG_MODE).method("TakeScreenshot_Share", &PWScreenshot::TakeScreenshot_Share);
}

void PWScreenshot::awake() {
  if (auto* camera = object().getComponent<engine::Camera>()) cam = camera->ref<engine::Camera>();
}

void PWScreenshot::start() { copyDebugFlag(); }

PWScreenshot* PWScreenshot::instance(const engine::Component& asking) {
  auto all = asking.findAll<PWScreenshot>();
  // Searched from the back, so the last one found that hasn't retired wins; null when there is
  // none.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (!(*it)->retired_) return *it;
  return nullptr;
}

void PWScreenshot::TakeScreenshot_Share() {
  if (auto* newest = instance(*this)) newest->startRoutine(newest->RecordFrame());
}

void PWScreenshot::TakeScreenshot(int, int) {
  if (!retired_) startRoutine(RecordFrame());
}

engine::Routine PWScreenshot::RecordFrame() {
  // Counted before the wait, so a share asked for until the frame ends sees capturing() and
  // queues.
  ++pending_;
  co_await engine::endOfFrame();
  --pending_;
  capture();
  // Moved out first, so a callback that calls whenCaptured() can't change the list being run. The
  // callbacks run even when the capture failed.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& then : waiting) then();
}

void PWScreenshot::capture() {
  auto* camera = cam.lock();
  auto* renderer = services().get<platform::CameraCapture>();
  auto share = find<PWShareApp>();
  if (!camera || !renderer || !share) {
    trace("nothing to capture with");
    return;
  }
  platform::Picture picture = renderer->render(camera->object().id(), engine().screenWidth, engine().screenHeight);
  if (picture.empty() || picture.png.empty()) {
    trace("the camera could not be rendered");
    return;
  }
  auto texture = std::make_shared<engine::Texture>();
  texture->width = picture.width;
  texture->height = picture.height;
  texture->rgb = std::move(picture.rgb);
  // Both are set together and only on success, so they show the same picture and a failed capture
  // leaves the earlier pair.
  share->target = std::move(texture);
  share->targetPng = std::move(picture.png);
}

void PWScreenshot::retire() {
  retired_ = true;
  setEnabled(false);
}

void PWScreenshot::whenCaptured(std::function<void()> then) {
  if (!capturing()) {
    then();
    return;
  }
  waiting_.push_back(std::move(then));
}

}  // namespace game

/*
 * Opens the full-screen tutorial clip, starts it once it is prepared, and closes it again.
 * TutorialPressed builds the view on this object and leaves a routine polling the player each
 * frame; the routine ends when the player is gone, has failed or has started. The banner is shown
 * both when preparing fails and when CloseVideoPressed takes the view away.
 */
#include "menu/PWTutorialButton.h"

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "loading/AdBanner.h"
#include "loading/PWFullScreenVideoPlayer.h"
#include "loading/PWLoading.h"
#include "loading/VideoPlayer.h"
#include "services/PWFirebaseManager.h"
#include "views/PressFeedback.h"

namespace game {

void PWTutorialButton::describe(engine::TypeBuilder<PWTutorialButton>& t) {
  t.method("TutorialPressed", &PWTutorialButton::TutorialPressed)
      .method("TutorialClosePressed", &PWTutorialButton::TutorialClosePressed)
      .method("CloseVideoPressed", &PWTutorialButton::CloseVideoPressed);
}

void PWTutorialButton::TutorialPressed() {
  reportEvent(*this, "app_tutorial");
  PressFeedback::ClickAndVibrate(*this);
  auto& view = object().addComponent<PWFullScreenVideoPlayer>();
  pwVa = view.ref<PWFullScreenVideoPlayer>();
  view.ClearAlerts();
  view.CreateVideoPlayer(kVideoName, "", false, true);
  auto player = view.videoPlayerObjPlayer;
  if (auto* p = player.lock()) p->Prepare();
  startRoutine(WaitForVideoPrepare(player));
}

engine::Routine PWTutorialButton::WaitForVideoPrepare(engine::Ref<VideoPlayer> player) {
  while (true) {
    // Locked anew on every pass, because the player may be destroyed while the routine is
    // suspended.
    auto* p = player.lock();
    if (!p) co_return;  // the view was closed
    if (p->isPrepared()) break;
    if (p->prepareFailed()) {
      // Nothing to watch: the view goes rather than leave a blank screen with a button.
      if (auto* view = pwVa.lock()) view->ClearAlerts();
      AdBanner::Show(engine());
      co_return;
    }
    co_await engine::nextFrame();
  }
  auto* p = player.lock();
  p->Play();
  startRoutine(waitForClipEnd(p->length()));
}

engine::Routine PWTutorialButton::waitForClipEnd(float seconds) { co_await engine::wait(seconds); }

void PWTutorialButton::TutorialClosePressed() {
  PressFeedback::ClickAndVibrate(*this);
  if (auto loader = find<PWLoading>()) loader->CloseButtonEarly();
}

void PWTutorialButton::CloseVideoPressed() {
  PressFeedback::ClickAndVibrate(*this);
  // The view is looked up by its tag, since the close button has its own PWTutorialButton, whose
  // pwVa TutorialPressed did not set. Hiding comes first because destruction takes effect at the
  // end of the frame.
  if (auto view = findWithTag(PWFullScreenVideoPlayer::kRootTag)) {
    view->setActive(false);
    engine().destroy(*view);
  }
  AdBanner::Show(engine());
}

}  // namespace game

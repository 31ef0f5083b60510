/*
 * Closes the share canvas in two separate steps: closeShareCanvas settles the game and the
 * screenshot service, RemoveCanvas destroys the canvas object itself.
 */
#include "menu/PWShareCanvasClose.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "flow/PWGameManager.h"
#include "round/PWTouchManager.h"
#include "services/PWScreenshot.h"
#include "state/PWPreferences.h"
#include "views/PressFeedback.h"

namespace game {

void PWShareCanvasClose::describe(engine::TypeBuilder<PWShareCanvasClose>& t) {
  t.field("canvas", &PWShareCanvasClose::canvas)
      .method("closeShareCanvas", &PWShareCanvasClose::closeShareCanvas)
      .method("RemoveCanvas", &PWShareCanvasClose::RemoveCanvas);
}

void PWShareCanvasClose::start() { copyDebugFlag(); }

void PWShareCanvasClose::closeShareCanvas() {
  PressFeedback::ClickAndVibrate(*this);
  auto touch = find<PWTouchManager>();
  auto game = find<PWGameManager>();
  // A scene without a touch manager counts as having no instruction up. With one up, the game
  // resumes only if EndScreen is set, so closing the canvas does not start play behind an
  // instruction.
  const bool instructionClear = !touch || !touch->Instruction;
  if (store().getInt("sceneNumber") == 3 && game && (instructionClear || game->EndScreen)) game->ResumeGame();
  if (auto* shot = PWScreenshot::instance(*this)) shot->retire();
}

void PWShareCanvasClose::RemoveCanvas() {
  if (auto* c = canvas.lock()) engine().destroy(*c);
}

}  // namespace game

#include "round/PWTouchManager.h"

#include "app/PWPreferences.h"
#include "engine/Engine.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"

namespace game {

using engine::Key;
using engine::TouchPhase;

void UIManager::describe(engine::TypeBuilder<UIManager>& t) {
  t.field("PreGame", &UIManager::PreGame)
      .field("InGame", &UIManager::InGame)
      .field("PromoGame", &UIManager::PromoGame)
      .field("PromoRateGame", &UIManager::PromoRateGame);
}

void PWTouchManager::describe(engine::TypeBuilder<PWTouchManager>& t) {
  t.field("DEBUG_MODE", &PWTouchManager::DEBUG_MODE)
      .field("pwP", &PWTouchManager::pwP)
      .field("PreGame", &PWTouchManager::PreGame)
      .field("InGame", &PWTouchManager::InGame)
      .field("PromoGame", &PWTouchManager::PromoGame)
      .field("PromoRateGame", &PWTouchManager::PromoRateGame)
      .field("GameHelper", &PWTouchManager::GameHelper)
      .field("PWGameManagerObj", &PWTouchManager::PWGameManagerObj)
      .field("TutView", &PWTouchManager::TutView)
      .field("Instruction", &PWTouchManager::Instruction)
      .field("Touched", &PWTouchManager::Touched)
      .field("TouchHeightMax", &PWTouchManager::TouchHeightMax)
      .field("TouchHeightMin", &PWTouchManager::TouchHeightMin)
      .field("ShowPromo", &PWTouchManager::ShowPromo);
}

void PWTouchManager::start() {
  pwP = find<PWPreferences>();
  if (auto* prefs = pwP.lock()) DEBUG_MODE = prefs->DEBUG_MODE;
  if (auto root = findWithTag("UIManager"))
    if (auto* ui = root->getComponent<UIManager>()) {
      PreGame = ui->PreGame;
      InGame = ui->InGame;
      PromoGame = ui->PromoGame;
      PromoRateGame = ui->PromoRateGame;
    }
  GameHelper = findWithTag("GameHelper");
  if (auto* helper = GameHelper.lock())
    if (auto* gm = helper->getComponent<PWGameManager>()) PWGameManagerObj = gm->ref<PWGameManager>();
  TutView = findWithTag("TutView");
}

bool PWTouchManager::inBand(float y) const {
  const float h = static_cast<float>(engine().screenHeight);
  return !(y > TouchHeightMax * h || y < TouchHeightMin * h);
}

void PWTouchManager::update() {
  const engine::Input& input = engine().input();
  auto* gm = PWGameManagerObj.lock();
  if (gm && (gm->GamePaused || gm->GameOver)) return;
  const bool touching = input.touchCount() > 0;
  const bool spaceDown = input.keyDown(Key::Space);
  if (!touching && !input.key(Key::Space)) return;
  if (auto* tut = TutView.lock(); tut && tut->activeSelf()) return;

  const engine::Touch* touch = touching ? &input.touch(0) : nullptr;
  const bool released = touch && Touched && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled);
  const bool down = (touch && touch->phase == TouchPhase::Began) || spaceDown;
  if (down && !Touched) touchDown(touch && !spaceDown, touch ? touch->position.y : 0.f);
  if (released || spaceDown) {
    if (DEBUG_MODE) logLine("Touch Ended");
    // A finger that slid out of the band keeps the tap open until the next release.
    const bool endedOutside = released && !inBand(touch->position.y);
    if (!endedOutside) Touched = false;
  }
}

void PWTouchManager::touchDown(bool fromTouch, float y) {
  if (DEBUG_MODE) logLine("Touch Down");
  if (fromTouch && !inBand(y)) return;
  Touched = true;
  if (!Instruction) {
    if (auto* pre = PreGame.lock()) pre->setActive(false);
    if (auto* in = InGame.lock()) in->setActive(true);
  }
  if (auto helper = find<BitHelper>()) helper->UserTap();
}

}  // namespace game

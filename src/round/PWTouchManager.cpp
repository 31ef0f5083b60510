/*
 * Does two jobs for the game scene: start() counts a game start and may open one promotion or ask
 * for an ad, and update() turns touches and the space key into taps for BitHelper. start() has to
 * collect the panels first, because the promotion opens one of them. During play, Touched carries
 * a press from frame to frame, so a held finger taps once. A paused or finished game, or an open
 * tutorial view, stops input before it reaches that state.
 */
#include "round/PWTouchManager.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/ui/TextField.h"
#include "flow/PWGameManager.h"
#include "engine/store/Store.h"
#include "engine/ui/Modal.h"
#include "round/BitHelper.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGoogleAdManager.h"
#include "state/StoredKeys.h"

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
  copyDebugFlag();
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
  try {
    countGameStartAndPromote();
  } catch (const std::exception& e) {
    // A threshold that is not a number ends the game start's promotions: none this time.
    traceCaught(e);
  }
}

namespace {

int32_t decimal(const std::string& text) {
  size_t used = 0;
  const int value = std::stoi(text, &used);
  // std::stoi stops at the first character it cannot use: "12x" gives 12 with used at 2, not 3,
  // and is refused here. Text without a number, or one out of range, throws inside std::stoi
  // itself.
  if (used != text.size()) throw std::invalid_argument("not a whole number: '" + text + "'");
  return value;
}

// Raises a stored counter and says whether its promotion is due (threshold reached).
bool countAndCheck(engine::Store& s, const char* thresholdKey, const char* counterKey) {
  const std::string threshold = s.getText(thresholdKey);
  const int32_t count = s.getInt(counterKey);
  // The counter is saved before the threshold is parsed, so a bad threshold does not lose the
  // count. The check below uses the value from before the raise: with a threshold of 3 and a
  // counter at 0, the fourth call is the first one due. A threshold of 0 turns the promotion off.
  s.setInt(counterKey, engine::Store::saturatedAdd(count, 1));
  s.save();
  const int32_t n = decimal(threshold);
  return n != 0 && count >= n;
}

bool milestone(int32_t gameStarts) {
  // The caller passes the count from before this start, so from a counter at 0 the first milestone
  // falls on the eleventh start.
  for (int32_t m : {10, 500, 1000, 2500, 5000, 10000})
    if (gameStarts == m) return true;
  return false;
}

}  // namespace

void PWTouchManager::openPromotion(engine::Ref<engine::SceneObject>& panel, const char* counterKey, const char* event) {
  // Also clears the counter when a milestone opened the panel, so the next promotion by threshold
  // is a full count away.
  store().setInt(counterKey, 0);
  store().save();
  if (auto* view = panel.lock()) view->setActive(true);
  ShowPromo = true;
  reportEvent(*this, event);
}

void PWTouchManager::countGameStartAndPromote() {
  engine::Store& s = store();
  const int32_t starts = s.getInt(stored::PromoGame);
  s.setInt(stored::PromoGame, engine::Store::saturatedAdd(starts, 1));
  // All three counters are raised before any choice is made; moved into the conditions below,
  // short-circuiting would skip some of them.
  const bool shareDue = countAndCheck(s, stored::SharePromoThreshold, stored::SharePromoCounter);
  const bool rateDue = countAndCheck(s, stored::RatePromoThreshold, stored::RatePromoCounter);
  const bool mailDue = countAndCheck(s, stored::NewsletterPromoThreshold, stored::NewsletterPromoCounter);
  if (s.getText(stored::Email) == "on") {
    s.setInt(stored::NewsletterPromoCounter, 0);
    s.save();
  }
  // At most one branch runs, in this order of priority. A promotion that is due but passed over
  // keeps its counter, so it is due again at the next start.
  if ((milestone(starts) || shareDue) && s.getText(stored::PromoShare) == "on") {
    openPromotion(PromoGame, stored::SharePromoCounter, "app_show_share_promo");
  } else if (rateDue && s.getText(stored::PromoRate) == "on" && s.getText(stored::UserRated) == "no") {
    openPromotion(PromoRateGame, stored::RatePromoCounter, "app_show_rate_promo");
  } else if (mailDue && s.getText(stored::NewsletterPromo) == "on" && s.getText(stored::Email) == "off") {
    // Cleared before the view is created, so a failed creation also waits a full count before the
    // next try.
    s.setInt(stored::NewsletterPromoCounter, 0);
    s.save();
    // Without the view there is nothing to close, so the round must not wait for it.
    if (!engine().instantiate(kSignUpTemplate, {1.f, 1.f, 1.f})) return;
    if (auto* o = findWithTag("MailTextField").lock())
      if (auto* field = o->getComponent<engine::TextField>()) {
        field->select();
        field->activate();
      }
    ShowPromo = true;
    reportEvent(*this, "app_show_newsletter_promo");
  } else if (auto ads = find<PWGoogleAdManager>()) {
    ads->ShowInterstitialAd(true, false, false);
  }
}

bool PWTouchManager::inBand(float y) const {
  // The limits are fractions of the screen height and belong to the band: at a height of 1000, the
  // defaults accept 10 to 850.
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
  // Read before touchDown() can set Touched, so a release counts only for a press that was
  // accepted in an earlier frame.
  const bool released = touch && Touched && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled);
  const bool down = (touch && touch->phase == TouchPhase::Began) || spaceDown;
  // A dialog over the round holds the taps.
  if (down && !Touched && !engine::topModal(engine())) touchDown(touch && !spaceDown, touch ? touch->position.y : 0.f);
  // Space opens and closes its tap within one frame: touchDown() sets Touched and this block
  // clears it, so no key release is awaited.
  if (released || spaceDown) {
    trace("Touch Ended");
    // A finger that slid out of the band keeps the tap open until the next release.
    const bool endedOutside = released && !inBand(touch->position.y);
    if (!endedOutside) Touched = false;
  }
}

void PWTouchManager::touchDown(bool fromTouch, float y) {
  trace("Touch Down");
  // The key has no position and skips the band. A touch outside it is dropped before Touched is
  // set, so its release is ignored too.
  if (fromTouch && !inBand(y)) return;
  Touched = true;
  if (!Instruction) {
    if (auto* pre = PreGame.lock()) pre->setActive(false);
    if (auto* in = InGame.lock()) in->setActive(true);
  }
  if (auto helper = find<BitHelper>()) helper->UserTap();
}

}  // namespace game

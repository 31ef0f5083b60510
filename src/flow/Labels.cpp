/*
 * Writes labels at start from the stored score, the running level, the product name or stored
 * promotion texts. The single-label components go through writeOwn, except BestScore, which writes
 * to its configured label directly. The number shown as a level is mostly stored::Score, which
 * PWGameManager advances on a pass; SetLevel instead asks the level manager. PWBestLastView also
 * colours its card and starts a vibration when the last result was a pass.
 */
#include "flow/Labels.h"

#include "engine/data/Registry.h"

#include <algorithm>

#include "state/PWConfig.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "engine/ui/Layout.h"
#include "feedback/PWVibrationManager.h"
#include "flow/PWLevelManager.h"
#include "platform/Environment.h"
#include "state/StoredKeys.h"

namespace game {

namespace {

// Takes the label of the component's own object and writes its text.
template <class Label>
void writeOwn(Label& self, const std::string& text) {
  // A TextLabel on the component's own object replaces the configured reference. Without one the
  // configured label is used, so it must then be set.
  if (auto* own = self.object().template getComponent<engine::TextLabel>()) self.label = own->template ref<engine::TextLabel>();
  self.label->text = text;
}

std::string level(const engine::Component& c) { return std::to_string(c.store().getInt(stored::Score)); }
// Widened before adding, so a score of 2147483647 gives 2147483648 instead of overflowing.
std::string nextLevel(const engine::Component& c) { return std::to_string(int64_t{c.store().getInt(stored::Score)} + 1); }
std::string productName(const engine::Component& c) {
  auto* environment = c.services().get<platform::Environment>();
  // Without an environment service the titles fall back to this fixed name.
  return environment ? environment->productName() : "Wobblet";
}

// The label components share no base class that holds the label, so a template reaches the member
// of each.
template <class T>
void describeLabel(engine::TypeBuilder<T>& t) {
  t.field("label", &T::label);
}

}  // namespace

std::string titleText(const std::string& name) {
  std::string text = name;
  // Each space becomes its own break, so two spaces in a row leave an empty line between the
  // words.
  std::replace(text.begin(), text.end(), ' ', '\n');
  return text;
}

void SetLevel::describe(engine::TypeBuilder<SetLevel>& t) { describeLabel(t); }
void SetLevel::start() {
  auto levels = find<PWLevelManager>();
  // Shows the level being played, which can differ from the stored score in a replay; without a
  // level manager it reads "Level 0".
  writeOwn(*this, "Level " + std::to_string(levels ? levels->CurrentL : 0));
}

void SetThisLevelText::describe(engine::TypeBuilder<SetThisLevelText>& t) { describeLabel(t); }
void SetThisLevelText::start() { writeOwn(*this, "LEVEL " + level(*this)); }

void SetNextLevelText::describe(engine::TypeBuilder<SetNextLevelText>& t) { describeLabel(t); }
void SetNextLevelText::start() { writeOwn(*this, "GOAT TO\nLEVEL " + nextLevel(*this)); }

void SetBestScore::describe(engine::TypeBuilder<SetBestScore>& t) { describeLabel(t); }
// With a stored score of 7 this reads "NEXT ROUND: 8".
void SetBestScore::start() { writeOwn(*this, "NEXT ROUND: " + nextLevel(*this)); }

void SetLevelEnd::describe(engine::TypeBuilder<SetLevelEnd>& t) { describeLabel(t); }
void SetLevelEnd::start() { writeOwn(*this, "LAST ROUND: " + level(*this)); }
// Call it after start, which would otherwise overwrite the text with the last round.
void SetLevelEnd::SetLabel(const std::string& labelS) { writeOwn(*this, labelS); }

void RoundL::describe(engine::TypeBuilder<RoundL>& t) { describeLabel(t); }
void RoundL::start() { writeOwn(*this, "sort level " + level(*this)); }

void BestScore::describe(engine::TypeBuilder<BestScore>& t) { describeLabel(t); }
// Needs its label configured, since it does not look on its own object. A score of zero or less
// leaves the label blank.
void BestScore::start() {
  const int32_t n = store().getInt(stored::Score);
  label->text = n > 0 ? "BEST: " + std::to_string(n) : "";
}

void SetTitle::describe(engine::TypeBuilder<SetTitle>& t) { describeLabel(t); }
void SetTitle::start() { writeOwn(*this, titleText(productName(*this))); }

void SetTitleEnd::describe(engine::TypeBuilder<SetTitleEnd>& t) { describeLabel(t); }
void SetTitleEnd::start() { writeOwn(*this, titleText(productName(*this))); }

void SetRateText::describe(engine::TypeBuilder<SetRateText>& t) { describeLabel(t); }
void SetRateText::start() { writeOwn(*this, store().getText(stored::RateText)); }

void SetShareText::describe(engine::TypeBuilder<SetShareText>& t) { describeLabel(t); }
void SetShareText::start() { writeOwn(*this, store().getText(stored::ShareText)); }

void SetMailText::describe(engine::TypeBuilder<SetMailText>& t) { describeLabel(t); }
void SetMailText::start() { writeOwn(*this, store().getText(stored::NewsletterText)); }

void PWBestLastView::describe(engine::TypeBuilder<PWBestLastView>& t) {
  t.field("DEBUG_MODE", &PWBestLastView::DEBUG_MODE)
      .field("pwP", &PWBestLastView::pwP)
      .field("cardView", &PWBestLastView::cardView)
      .field("bestScoreIcon", &PWBestLastView::bestScoreIcon)
      .field("bestScoreLabel", &PWBestLastView::bestScoreLabel)
      .field("bestScoreValue", &PWBestLastView::bestScoreValue);
}

// An expired reference or an object without an Image is left alone, so the card's parts are
// optional.
static void paint(const engine::Ref<engine::SceneObject>& object, glm::vec4 colour) {
  if (auto* o = object.lock())
    if (auto* image = o->getComponent<engine::Image>()) image->color = colour;
}

void PWBestLastView::start() {
  copyDebugFlag();
  auto config = find<PWConfig>();
  const std::string format = config ? config->gameFormat : "";
  // A format other than these two, or no config at all, leaves the label text as it was set up.
  if (format == "Endless") bestScoreLabel->text = "BEST";
  else if (format == "Levels") bestScoreLabel->text = "LEVEL";
  // All three conditions must hold to hide the card. PWGameManager::start stores a plain number
  // such as "1" as the last score, which no longer matches "0/0".
  const bool hide = format == "Levels" && store().getInt(stored::Level) <= 1 && store().getText(stored::LastScore) == "0/0";
  if (hide) {
    object().setActive(false);
  } else {
    const int32_t score = store().getInt(stored::Score);
    // A score of 0 reads "NONE" in the Endless format and "0" in the others.
    bestScoreValue->text = format == "Endless" && score == 0 ? "NONE" : std::to_string(score);
  }
  // LevelPassedF stores "pass" and clearResult empties it. This part does not depend on whether
  // the card was hidden above.
  if (store().getText(stored::LastLevelResult) != "pass") return;
  // Dividing by 255 brings the colour into the 0 to 1 range; red becomes about 0.886.
  paint(cardView, {226.f / 255.f, 0.f, 1.f, 1.f});
  paint(bestScoreIcon, glm::vec4(1.f));
  bestScoreLabel->color = glm::vec4(1.f);
  bestScoreValue->color = glm::vec4(1.f);
  // The routine runs on the vibration manager, not on this card, whose object may have just been
  // switched off.
  if (auto v = find<PWVibrationManager>()) v->startRoutine(v->SuccessVibrate());
}

}  // namespace game

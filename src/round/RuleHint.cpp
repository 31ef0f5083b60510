#include "round/RuleHint.h"

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"
#include "round/Chapters.h"
#include "state/StoredKeys.h"

namespace game {

namespace {

constexpr int kGameScenesFrom = 2;  // the menu (2) and the game scene (3) lead into a round
constexpr int kStoredChapters = 31;  // one bit each in the stored int

void setHintText(const engine::Ref<engine::SceneObject>& ref, const std::string& value) {
  if (auto* o = ref.lock())
    if (auto* label = o->getComponent<engine::TextLabel>()) label->text = value;
}

}  // namespace

void RuleHint::describe(engine::TypeBuilder<RuleHint>& t) {
  t.field("DEBUG_MODE", &RuleHint::DEBUG_MODE)
      .field("pwP", &RuleHint::pwP)
      .field("view", &RuleHint::view)
      .field("title", &RuleHint::title)
      .field("text", &RuleHint::text)
      .method("Skip", &RuleHint::Skip);
}

void RuleHint::start() { copyDebugFlag(); }

void RuleHint::awake() {
  // Read before the game manager marks the game scene: what led here.
  fromGame_ = store().getInt(stored::SceneNumber) >= kGameScenesFrom;
  if (auto* v = view.lock()) v->setActive(false);
}

bool RuleHint::showing() const {
  const auto* v = view.lock();
  return v && v->activeSelf();
}

void RuleHint::update() {
  if (!decided_) decide();
  // The key's press is the tap that closes it; it goes at the frame's end, so nothing later in
  // this frame takes the same press for a tap of the round.
  if (showing() && !skipping_ && engine().input().keyDown(engine::Key::Space)) {
    skipping_ = true;
    startRoutine(skipAtEndOfFrame());
  }
}

void RuleHint::decide() {
  auto round = find<BitHelper>();
  auto levels = find<PWLevelManager>();
  if (!round || !round->hasStarted() || !levels) return;
  decided_ = true;
  if (!fromGame_ || round->refused()) return;
  const Chapters chapters = Chapters::load(engine());
  const auto index = chapters.chapterOf(levels->CurrentL);
  const Chapters::Chapter* chapter = index ? chapters.chapter(*index) : nullptr;
  if (!chapter || !chapter->hint || *index >= kStoredChapters) return;
  // A chapter's rule first appears in its first level; a player already past it has met it.
  if (levels->CurrentL != *index * chapters.levelsPerChapter() + 1) return;
  const int32_t seen = store().getInt(stored::RuleHintsSeen);
  const int32_t bit = int32_t{1} << *index;
  if (seen & bit) return;
  store().setInt(stored::RuleHintsSeen, seen | bit);
  store().save();
  setHintText(title, chapter->hint->title);
  setHintText(text, chapter->hint->text);
  if (auto* v = view.lock()) v->setActive(true);
  trace("Showing the hint of chapter " + std::to_string(*index + 1));
}

void RuleHint::Skip() {
  skipping_ = false;
  if (auto* v = view.lock()) v->setActive(false);
}

void RuleHint::PutAway() {
  if (!decided_) decide();
  decided_ = true;
  Skip();
}

engine::Routine RuleHint::skipAtEndOfFrame() {
  co_await engine::endOfFrame();
  Skip();
}

}  // namespace game

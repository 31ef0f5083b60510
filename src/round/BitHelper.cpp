/*
 * Runs one round: builds a queue of bits, sends one towards the ring per tap, and passes the round
 * once the queue has been empty for a moment. UserTap updates the counts and marks a bit as
 * entering; update then moves it to the entry point, starts its orbit, takes it out of the queue
 * and closes the gap. A bit under way is in both the queue and the entering list until it arrives,
 * so code that walks the queue must allow for it. start has to come first, since it fills the
 * queue and computes the entry point.
 */
#include "round/BitHelper.h"

#include "engine/data/Registry.h"

#include <algorithm>
#include <cstdio>

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "feedback/PWAudioManager.h"
#include "feedback/PWVibrationManager.h"
#include "flow/PWGameManager.h"
#include "flow/PWLevelManager.h"
#include "round/Motion.h"
#include "round/PWChicken.h"
#include "round/PWTouchManager.h"
#include "round/RotateAroundCirc.h"
#include "state/StoredKeys.h"
#include "views/PWAlertView.h"

namespace game {

using engine::SceneObject;

namespace {

bool contains(const std::vector<BitHelper::ObjectRef>& list, const BitHelper::ObjectRef& bit) {
  return std::any_of(list.begin(), list.end(), [&](const BitHelper::ObjectRef& r) { return r.sameTarget(bit); });
}

void removeFrom(std::vector<BitHelper::ObjectRef>& list, const BitHelper::ObjectRef& bit) {
  std::erase_if(list, [&](const BitHelper::ObjectRef& r) { return r.sameTarget(bit); });
}

// Null when the bit no longer exists or has no orbit component, so callers can skip it with one
// test.
RotateAroundCirc* orbitOf(const BitHelper::ObjectRef& bit) {
  SceneObject* o = bit.lock();
  return o ? o->getComponent<RotateAroundCirc>() : nullptr;
}

}  // namespace

// The level values a level file may hold; a value outside is a load error of the level. The
// round's own counters start at 0 in every round, so a file may only give them that.
void BitHelper::describe(engine::TypeBuilder<BitHelper>& t) {
  t.field("DEBUG_MODE", &BitHelper::DEBUG_MODE)
      .field("pwP", &BitHelper::pwP)
      .field("PWGameManagerObj", &BitHelper::PWGameManagerObj)
      .field("bitsInQueue", &BitHelper::bitsInQueue, engine::between(1, kMaxBitsInQueue))
      .field("bitRadius", &BitHelper::bitRadius, engine::above(0, 100))
      .field("bitSpinSpeed", &BitHelper::bitSpinSpeed, engine::between(-3600, 3600))
      .field("bitMoveInSpeed", &BitHelper::bitMoveInSpeed, engine::above(0, 1000))
      .field("queueInc", &BitHelper::queueInc, engine::above(0, 10))
      .field("queueStartObj", &BitHelper::queueStartObj)
      .field("enterCircPos", &BitHelper::enterCircPos)
      .field("bitQueueArray", &BitHelper::bitQueueArray)
      .field("bitCircArray", &BitHelper::bitCircArray)
      .field("target", &BitHelper::target)
      .field("Ground", &BitHelper::Ground)
      .field("BaseColor", &BitHelper::BaseColor)
      .field("FailColor", &BitHelper::FailColor)
      .field("PassColor", &BitHelper::PassColor)
      .field("GoLeft", &BitHelper::GoLeft)
      .field("TimeOK", &BitHelper::TimeOK, engine::between(0, 0))
      .field("StartC", &BitHelper::StartC, engine::between(0, 0))
      .field("CircC", &BitHelper::CircC, engine::between(0, 0))
      .field("SpeedChangeOnTap", &BitHelper::SpeedChangeOnTap)
      .field("SpeedChangeOnTapValue", &BitHelper::SpeedChangeOnTapValue, engine::between(-3600, 3600))
      .field("SpeedChangeOnTapValueOriginal", &BitHelper::SpeedChangeOnTapValueOriginal,
             engine::between(-3600, 3600))
      .field("SpeedChanged", &BitHelper::SpeedChanged)
      .field("DirChangeOnTap", &BitHelper::DirChangeOnTap)
      .field("RearWall", &BitHelper::RearWall)
      .field("movingBits", &BitHelper::movingBits)
      .field("bitCircEnteringArray", &BitHelper::bitCircEnteringArray)
      .method("UserTap", &BitHelper::UserTap)
      .method("Base", &BitHelper::Base);
}

void BitHelper::start() {
  copyDebugFlag();
  PWGameManagerObj = find<PWGameManager>();
  Ground = findWithTag("Bar");
  RearWall = findWithTag("RearWall");
  // Has to come before the entry point is worked out, which needs the position of the queue's
  // front bit.
  CreateBitQueue();
  if (bitQueueArray.empty()) {
    refuseRound();
    return;
  }
  // The entry point lies on the ring, on the line from the centre towards the queue's front.
  const glm::vec3 c = target->position();
  const glm::vec3 q = bitQueueArray.front()->position();
  const glm::vec3 d = safeNormalize(q - c);
  // With the centre at x 0, z 0, the front bit at the same height at z -6 and bitRadius 2, the
  // entry point is (0, 2.25, -2).
  enterCircPos = {c.x + d.x * bitRadius, 2.25f, c.z + d.z * bitRadius};
  // arrive switches back to this speed, so the spin speed replaces whatever the level file gave
  // here.
  SpeedChangeOnTapValueOriginal = bitSpinSpeed;
  // Counts the bits really made rather than bitsInQueue, as some may have been left out; UserTap
  // uses it to tell how many are still to send.
  StartC = static_cast<float>(bitQueueArray.size());
  if (auto chicken = find<PWChicken>()) chicken->EnterPlaying();
  showCounter();
}

// The queue runs towards smaller z and each bit keeps its own height: with queueInc 0.5, index 2
// lies 1.0 behind the head.
glm::vec3 BitHelper::slot(const SceneObject& bit, int index) const {
  const glm::vec3 head = queueStartObj->position();
  return {head.x, bit.position().y, head.z - queueInc * static_cast<float>(index)};
}

void BitHelper::CreateBitQueue() {
  if (bitsInQueue <= 0) return;
  // Looked up once: the scene grows with every bit, so a search per bit would be quadratic.
  auto parent = findWithTag("Bits");
  for (int i = 0; i < std::min(bitsInQueue, kMaxBitsInQueue); ++i) {
    auto bit = engine().instantiate(kBitTemplate, {0.f, 2.25f, 0.f});
    if (!bit) continue;  // a missing template leaves this bit out
    if (parent) bit->setParent(parent.get(), true);
    bit->setPosition(slot(*bit, i));
    if (auto* orbit = bit->getComponent<RotateAroundCirc>()) {
      // The goal is the bit's own place, so moveQueue has nothing to move before a tap gives it a
      // new one.
      orbit->NextQueuePos = bit->position();
      // Stays off until arrive turns it on; a waiting bit must not circle.
      orbit->RotateEnabled = false;
      orbit->radius = bitRadius;
      orbit->rotationSpeed = bitSpinSpeed;
      orbit->GoLeft = GoLeft;
    }
    bit->setLocalEuler({-90.f, 0.f, 0.f});
    bitQueueArray.push_back(bit);
  }
}

bool BitHelper::gameOver() const {
  auto* gm = PWGameManagerObj.lock();
  return gm && gm->GameOver;
}

// Keeps a set of ids for the current frame, so many questions in one frame cost a single walk of
// the queue. It is rebuilt when the frame or the queue's length changes; code that swaps bits
// without changing the length has to refresh it.
bool BitHelper::inQueue(const SceneObject& bit) const {
  const uint64_t frame = time().frameCount;
  if (frame != queuedIdsFrame_ || bitQueueArray.size() != queuedIdsLength_) {
    queuedIds_.clear();
    for (const ObjectRef& r : bitQueueArray)
      if (const SceneObject* o = r.lock()) queuedIds_.insert(o->id());
    queuedIdsFrame_ = frame;
    queuedIdsLength_ = bitQueueArray.size();
  }
  return queuedIds_.contains(bit.id());
}

void BitHelper::UserTap() {
  if (gameOver() || bitQueueArray.empty()) return;
  try {
    auto touch = find<PWTouchManager>();
    // The difference is the number of bits not yet sent. The queue alone cannot tell: after the
    // fifth tap of five, the last bits may still be flying and in the queue, but the difference is
    // 0 and the tap is ignored.
    if ((touch && touch->ShowPromo) || StartC - CircC <= 0.f) return;
    if (auto v = find<PWVibrationManager>()) v->LightVibrate();
    if (auto a = find<PWAudioManager>()) a->PlayGameSound();
    CircC += 1.f;
    // Raised before showCounter, which reads the label's number back from the store.
    store().addInt(stored::EggCounter, 1);
    store().save();
    showCounter();
    movingBits = true;
    // Every waiting bit behind the one being sent moves up one slot.
    const size_t entering = bitCircEnteringArray.size();
    for (size_t k = 1; k < bitQueueArray.size(); ++k) {
      SceneObject* bit = bitQueueArray[k].lock();
      RotateAroundCirc* orbit = bit ? bit->getComponent<RotateAroundCirc>() : nullptr;
      if (!orbit) continue;
      // With one bit already entering, index 1 is being sent, index 2 gets slot 0 and index 3 gets
      // slot 1. The lower bound of 0 catches the bits in front, whose queue goal moveQueue does
      // not use.
      orbit->NextQueuePos = slot(*bit, std::max(0, static_cast<int>(k) - 1 - static_cast<int>(entering)));
    }
    bitCircEnteringArray.push_back(bitQueueArray.at(entering));
  } catch (const std::exception& e) {
    traceCaught(e);
  }
}

std::string BitHelper::shortCount(int32_t n) {
  struct Unit {
    int32_t at;
    float divisor;
    const char* letter;
  };
  // Largest unit first, so the first match is the right one: 1500 gives "1.50K", 2500000 gives
  // "2.50M", and 999 matches none and is printed whole.
  static constexpr Unit units[] = {{1000000000, 1e9f, "B"}, {1000000, 1e6f, "M"}, {1000, 1e3f, "K"}};
  for (const Unit& u : units) {
    if (n < u.at) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%s", static_cast<double>(static_cast<float>(n) / u.divisor), u.letter);
    return text;
  }
  return std::to_string(n);
}

std::string BitHelper::eggCLabel() const { return shortCount(store().getInt(stored::EggCounter)); }

void BitHelper::showCounter() {
  if (auto label = findWithTag("egg_counter"))
    if (auto* text = label->getComponent<engine::TextLabel>()) text->text = eggCLabel();
}

// A round whose queue could not be built is no round: passing it would store a level the
// player never played. It waits, with the reason on screen and in the log.
void BitHelper::refuseRound() {
  // Stops update, where the empty queue would otherwise count as a passed round.
  refused_ = true;
  const std::string why = bitsInQueue <= 0 ? "the level asks for " + std::to_string(bitsInQueue) + " bits"
                                           : "no bit could be made from " + std::string(kBitTemplate);
  const auto levels = find<PWLevelManager>();
  log().problem("BitHelper", "level " + std::to_string(levels ? levels->CurrentL : 0) + " cannot be played: " + why);
  auto& alert = object().addComponent<PWAlertView>();
  alert.ClearAlerts();
  alert.CreateAlertView("error loading level,\nplease restart Wobblet", "close");
}

void BitHelper::update() {
  if (refused_ || gameOver()) return;
  const float dt = time().deltaTime;
  // The order matters: arrivals leave the queue before moveQueue and the empty test, so both work
  // on this frame's queue.
  moveEnteringBits(dt);
  dropArrivalsFromQueue();
  if (movingBits) moveQueue(dt);
  if (bitQueueArray.empty()) passRule(dt);
}

void BitHelper::moveEnteringBits(float dt) {
  for (size_t i = 0; i < bitCircEnteringArray.size(); ++i) {
    const ObjectRef& ref = bitCircEnteringArray[i];
    // A bit in the ring is moved by its orbit; pulling it to the entry point again would undo
    // that.
    if (contains(bitCircArray, ref)) continue;
    SceneObject* bit = ref.lock();
    RotateAroundCirc* orbit = bit ? bit->getComponent<RotateAroundCirc>() : nullptr;
    if (!orbit) continue;
    bit->setPosition(moveTowards(bit->position(), enterCircPos, dt * bitMoveInSpeed));
    // An exact comparison, which relies on moveTowards landing on the goal itself in its last
    // step.
    if (bit->position() == enterCircPos) arrive(*bit, *orbit);
  }
}

void BitHelper::arrive(SceneObject& bit, RotateAroundCirc& orbit) {
  bitCircArray.push_back(bit.ref());
  orbit.RotateEnabled = true;
  // The new bit takes the direction from before the flip below, because ChangeDir is then called
  // on it along with the others. Waiting bits are turned too, which keeps them in step with
  // GoLeft.
  orbit.GoLeft = GoLeft;
  if (DirChangeOnTap) {
    GoLeft = !GoLeft;
    for (RotateAroundCirc* o : findAll<RotateAroundCirc>()) o->ChangeDir();
  }
  if (SpeedChangeOnTap) {
    SpeedChanged = !SpeedChanged;
    // Speeds alternate by arrival: starting with SpeedChanged false, the first arrival brings
    // SpeedChangeOnTapValue, the second the original speed, and so on.
    const float speed = SpeedChanged ? SpeedChangeOnTapValue : SpeedChangeOnTapValueOriginal;
    for (RotateAroundCirc* o : findAll<RotateAroundCirc>()) o->ChangeSpeed(speed);
  }
}

// Walks the ring list and removes from the other two, so the list being walked does not change.
// Bits that arrived in earlier frames are no longer entering and are skipped.
void BitHelper::dropArrivalsFromQueue() {
  for (const ObjectRef& bit : bitCircArray) {
    if (!contains(bitCircEnteringArray, bit)) continue;
    const ObjectRef arrived = bit;
    removeFrom(bitCircEnteringArray, arrived);
    removeFrom(bitQueueArray, arrived);
  }
}

void BitHelper::moveQueue(float dt) {
  bool anyMoved = false;
  for (const ObjectRef& ref : bitQueueArray) {
    // moveEnteringBits steers these; moving them here as well would pull them back towards a slot.
    if (contains(bitCircEnteringArray, ref)) continue;
    RotateAroundCirc* orbit = orbitOf(ref);
    if (!orbit) continue;
    SceneObject& bit = orbit->object();
    // Compared before the move, so the frame in which a bit reaches its slot still counts as
    // movement.
    if (bit.position() != orbit->NextQueuePos) anyMoved = true;
    bit.setPosition(moveTowards(bit.position(), orbit->NextQueuePos, dt * bitMoveInSpeed * 1.5f));
  }
  movingBits = anyMoved;  // clears one frame after the last bit has settled
}

void BitHelper::passRule(float dt) {
  TimeOK += dt;
  // Needs more than 0.15 seconds of frames with an empty queue: at 0.0625 per frame the sums are
  // 0.0625, 0.125 and 0.1875, so the third frame passes.
  if (TimeOK <= 0.15f) return;
  // update returns early once this is set, which keeps Passed from running again in the next
  // frame.
  if (auto* gm = PWGameManagerObj.lock()) gm->GameOver = true;
  if (auto chicken = find<PWChicken>()) {
    chicken->ExitAll();
    chicken->EnterSitting();
  }
  Passed();
}

void BitHelper::recolour(const engine::MaterialRef& material) {
  for (const ObjectRef& part : {Ground, RearWall})
    if (SceneObject* o = part.lock())
      if (auto* mesh = o->getComponent<engine::MeshRenderer>()) mesh->material = material;
}

// Level 10 waits 3.0, level 11 waits 4.25, and level 41 is back at 3.0. A missing level manager
// counts as level 0 and also gets 3.0.
float BitHelper::passDelay(int level) {
  if (level >= 11 && level <= 20) return 4.25f;
  if (level >= 21 && level <= 30) return 4.5f;
  if (level >= 31 && level <= 40) return 4.75f;
  return 3.0f;
}

// The delay grows with the share of bits sent. For 10 bits with 5 sent, t is 0.55 and the result
// 2.25 + 0.4675 = 2.7175. For 25 with 22 sent, three remain, so t is 0.88 + 0.05 + 0.35 = 1.28 and
// the result 3.338.
float BitHelper::failDelay(float startCount, float sentCount) {
  const float remaining = startCount - sentCount;
  // A round whose queue was empty from the start has sent nothing: no share of it is sent.
  float t = (startCount > 0.f ? sentCount / startCount : 0.f) + 0.05f;
  if (remaining <= 4.f && startCount > 20.f) t += 0.35f;
  // One bit or none left gives the longer base: 9 of 10 sent makes 2.6 + 0.85 * 0.95 = 3.4075.
  const float base = remaining <= 1.f ? 2.6f : 2.25f;
  return std::max(base + 0.85f * std::max(t, 0.f), 0.f);
}

void BitHelper::Passed() {
  recolour(PassColor);
  // Set before LevelPassedF is called, so the manager already holds the outcome when it takes over
  // with the delay.
  if (auto* gm = PWGameManagerObj.lock()) gm->LevelPassed = true;
  engine().instantiate("PW/Effects/ConfettiOne", enterCircPos);
  auto levels = find<PWLevelManager>();
  const float delay = passDelay(levels ? levels->CurrentL : 0);
  if (auto* gm = PWGameManagerObj.lock()) gm->LevelPassedF(delay);
}

void BitHelper::Failed() {
  recolour(FailColor);
  // CircC counts taps rather than arrivals, so a bit still on its way to the ring counts as sent.
  const float delay = failDelay(StartC, CircC);
  if (auto chicken = find<PWChicken>()) chicken->EnterChecking();
  if (auto* gm = PWGameManagerObj.lock()) gm->LevelFailedF(delay);
}

void BitHelper::Base() { recolour(BaseColor); }

}  // namespace game

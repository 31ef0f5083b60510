/*
 * Polls the round until its outcome is decided, then plays a set of visual effects on one clock,
 * since_. update() calls begin() a single time to record the scene's starting values, work out the
 * target colours and, on a fail, lay the crack. From that same frame on, animate() computes the
 * effects afresh from since_ and those values, until still_ ends the drawing. A scene object that
 * cannot be found is skipped while the other effects play on.
 */
#include "round/OutcomeStage.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"
#include "round/BlockCollider.h"
#include "round/RoundView.h"

namespace game {

namespace {

float outcomeEase(float u) {
  u = std::clamp(u, 0.f, 1.f);
  return u * u * (3.f - 2.f * u);
}

// Up past full size and back: a pop.
float titlePop(float u) {
  u = std::clamp(u, 0.f, 1.f);
  // The two branches meet at 1.15 when u is 0.7, so the size does not jump there, and u = 1 ends
  // on full size.
  return u < 0.7f ? 1.15f * outcomeEase(u / 0.7f) : 1.15f - 0.15f * outcomeEase((u - 0.7f) / 0.3f);
}

engine::MeshRenderer* ringOf(const engine::Engine& engine) {
  auto* centre = engine.findWithTag("CircCentreRef").lock();
  return centre ? centre->getComponent<engine::MeshRenderer>() : nullptr;
}

glm::vec4 outcomeColour(const BitHelper& round, bool passed) {
  const auto& material = passed ? round.PassColor : round.FailColor;
  return material ? material->color : glm::vec4(passed ? glm::vec4(0.4f, 0.8f, 0.5f, 1.f) : glm::vec4(0.9f, 0.3f, 0.3f, 1.f));
}

}  // namespace

void OutcomeStage::describe(engine::TypeBuilder<OutcomeStage>& t) {
  // The three durations are divisors in eased() and animate(), so they must stay above zero; a
  // shakeWidth of 0 just means no swing.
  t.field("passBanner", &OutcomeStage::passBanner)
      .field("failBanner", &OutcomeStage::failBanner)
      .field("flash", &OutcomeStage::flash)
      .field("crackTemplate", &OutcomeStage::crackTemplate)
      .field("easeSeconds", &OutcomeStage::easeSeconds, engine::above(0, 10))
      .field("popSeconds", &OutcomeStage::popSeconds, engine::above(0, 10))
      .field("flashSeconds", &OutcomeStage::flashSeconds, engine::above(0, 10))
      .field("shakeWidth", &OutcomeStage::shakeWidth, engine::between(0, 500));
}

float OutcomeStage::eased() const { return since_ < 0.f ? 0.f : outcomeEase(since_ / easeSeconds); }

void OutcomeStage::update() {
  if (!begun_) {
    const RoundView round = RoundView::current(engine());
    const RoundOutcome outcome = round.outcome();
    if (outcome == RoundOutcome::Undecided) return;
    // begin() leaves since_ at 0 and animate() follows in the same frame, so the banner just
    // activated is scaled to 0 instead of showing at full size for a frame.
    begin(outcome == RoundOutcome::Passed);
  } else {
    since_ += time().deltaTime;
  }
  if (!still_) animate();
}

void OutcomeStage::begin(bool passed) {
  begun_ = true;
  passed_ = passed;
  since_ = 0.f;
  auto round = find<BitHelper>();
  const glm::vec4 towards = round ? outcomeColour(*round, passed) : glm::vec4(1.f);
  if (auto* ring = ringOf(engine()); ring && ring->material) {
    ringFrom_ = ring->material->color;
    // Goes 65% of the way, so the ring keeps some of its own colour: a channel at 0.2 heading for
    // 0.9 ends at 0.655.
    ringTo_ = glm::mix(ringFrom_, towards, 0.65f);
  }
  if (auto camera = find<engine::Camera>()) {
    skyFrom_ = camera->background;
    skyTo_ = glm::mix(skyFrom_, towards, 0.5f);
  }
  if (auto* f = flash.lock()) {
    if (auto* image = f->getComponent<engine::Image>()) {
      // The peak has to be read before the next line sets the alpha to 0.
      flashPeak_ = image->color.a;
      image->color = glm::vec4(glm::vec3(towards), 0.f);
    }
    f->setActive(true);
  }
  if (auto* banner = (passed ? passBanner : failBanner).lock()) {
    banner->setActive(true);
    if (auto* rect = banner->getComponent<engine::LayoutRect>()) bannerAt_ = rect->anchoredPosition;
  }
  if (!passed) crackUnderBrokenBit();
}

void OutcomeStage::crackUnderBrokenBit() {
  // Under the bit that broke; where two bits met with equal orbits and neither broke, under the
  // entry point, where the sent one met the ring.
  auto round = find<BitHelper>();
  std::optional<glm::vec3> at;
  for (BlockCollider* bit : findAll<BlockCollider>())
    if (auto* mesh = bit->object().getComponent<engine::MeshRenderer>(); mesh && !mesh->enabled()) at = bit->object().position();
  if (!at && round) at = round->enterCircPos;
  if (!at) return;
  // Replaces the height alone; x and z stay those of the chosen point. A floor at y 1 with size.y
  // 0.2 gives 1.104, the extra 0.004 keeping the crack off the floor's own plane.
  if (auto* floor = findWithTag("Bar").lock())
    if (auto* box = floor->getComponent<engine::MeshRenderer>()) at->y = floor->position().y + box->size.y * 0.5f + 0.004f;
  crack_ = engine().instantiate(crackTemplate, *at);
  if (auto* crack = crack_.lock()) crack->local.scale = glm::vec3(0.2f);
}

void OutcomeStage::recolourRing(float u) {
  auto* ring = ringOf(engine());
  if (!ring || !ring->material) return;
  // Colours a copy, because writing into the shared material would recolour whatever else holds
  // it.
  auto material = std::make_shared<engine::Material>(*ring->material);
  material->color = glm::mix(ringFrom_, ringTo_, u);
  ring->material = std::move(material);
}

void OutcomeStage::animate() {
  const float u = eased();
  if (!settled_) {
    recolourRing(u);
    if (auto camera = find<engine::Camera>()) camera->background = glm::mix(skyFrom_, skyTo_, u);
    settled_ = u >= 1.f;  // the change is done: nothing more to repaint
  }
  // With flashSeconds at 0.7 the alpha peaks at 0.14 s, is back to half at 0.42 s and reaches 0 at
  // 0.7 s.
  const float t = std::clamp(since_ / flashSeconds, 0.f, 1.f);
  if (auto* f = flash.lock())
    if (auto* image = f->getComponent<engine::Image>()) {
      // Up quickly, then away: the outcome's colour washes over the screen once.
      image->color.a = flashPeak_ * (t < 0.2f ? t / 0.2f : 1.f - outcomeEase((t - 0.2f) / 0.8f));
      if (t >= 1.f) f->setActive(false);
    }
  const float p = since_ / popSeconds;
  bool swinging = false;
  if (auto* banner = (passed_ ? passBanner : failBanner).lock()) {
    banner->local.scale = glm::vec3(titlePop(p), titlePop(p), 1.f);
    if (auto* rect = banner->getComponent<engine::LayoutRect>(); rect && !passed_) {
      // A swing that dies away, after the pop; once it is narrower than a hundredth of a unit
      // the title rests where it was laid out.
      const float s = std::max(0.f, since_ - popSeconds * 0.5f);
      // The swing starts halfway through the pop. From a shakeWidth of 28 it takes about 1.59 s to
      // fall below kStillSwing, and still_ waits for that.
      const float reach = shakeWidth * std::exp(-s * 5.f);
      swinging = reach >= kStillSwing;
      rect->anchoredPosition.x = bannerAt_.x + (swinging ? reach * std::sin(s * 38.f) : 0.f);
    }
  }
  if (auto* crack = crack_.lock()) crack->local.scale = glm::vec3(0.2f + 0.8f * outcomeEase(p));
  // Every effect has reached its end: nothing on screen would change from here on.
  still_ = settled_ && t >= 1.f && p >= 1.f && !swinging;
}

}  // namespace game

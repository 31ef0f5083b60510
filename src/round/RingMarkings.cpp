#include "round/RingMarkings.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"
#include "round/ChapterPalette.h"
#include "round/Motion.h"

namespace game {

void RingMarkings::describe(engine::TypeBuilder<RingMarkings>& t) {
  t.field("tickTemplate", &RingMarkings::tickTemplate)
      .field("leadTemplate", &RingMarkings::leadTemplate)
      .field("tickCount", &RingMarkings::tickCount, engine::between(0, 360));
}

float RingMarkings::spinOf(const BitHelper& round) {
  // The round's own direction and speed are those of every orbiting bit: each arrival flips
  // or switches them all together.
  const float speed = round.SpeedChanged ? round.SpeedChangeOnTapValue : round.bitSpinSpeed;
  return round.GoLeft ? -speed : speed;
}

void RingMarkings::update() {
  auto round = find<BitHelper>();
  if (!round || !round->hasStarted() || round->refused()) return;
  if (!laid_) {
    auto centre = round->target;
    if (!centre) return;
    lay(*round, *centre);
  }
  // Orbiting bits stand still once a round has failed; the marks with them.
  const auto gm = find<PWGameManager>();
  if (gm && gm->GameOver && !gm->LevelPassed) return;
  const float degrees = spinOf(*round) * time().deltaTime;
  turned_ += degrees;
  rotateAround(object(), object().position(), {0.f, 1.f, 0.f}, degrees);
}

void RingMarkings::lay(const BitHelper& round, engine::SceneObject& centre) {
  laid_ = true;
  object().setPosition(centre.position());
  float radius = round.bitRadius;
  if (auto* ring = centre.getComponent<engine::MeshRenderer>(); ring && ring->shape == "ring")
    radius = ring->size.x * centre.worldPose().scale.x;
  for (int i = 0; i < tickCount; ++i)
    addTick(i == 0 ? leadTemplate : tickTemplate, 360.f * static_cast<float>(i) / static_cast<float>(tickCount), radius);
}

void RingMarkings::addTick(const std::string& path, float degrees, float radius) {
  auto tick = engine().instantiate(path, object().position());
  if (!tick) return;  // a missing mark is logged by the engine and left out
  tick->setParent(&object(), false);
  const float a = glm::radians(degrees);
  tick->local.position = {std::cos(a) * radius, 0.f, std::sin(a) * radius};
  // Its length lies along the ring's radius.
  tick->local.rotation = glm::angleAxis(-a, glm::vec3(0.f, 1.f, 0.f));
  if (auto palette = find<ChapterPalette>()) palette->tint(*tick, path == leadTemplate ? "lead" : "ticks");
}

}  // namespace game

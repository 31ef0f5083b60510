#include "round/QueueWindow.h"

#include <algorithm>
#include <optional>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Modal.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"

namespace game {

namespace {

bool rectsOverlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool isHiddenHere(const std::vector<engine::Ref<engine::SceneObject>>& hidden, const engine::SceneObject& bit) {
  return std::any_of(hidden.begin(), hidden.end(), [&](const auto& r) { return r.lock() == &bit; });
}

}  // namespace

void QueueWindow::describe(engine::TypeBuilder<QueueWindow>& t) { t.field("edgeMargin", &QueueWindow::edgeMargin); }

bool QueueWindow::drawnRect(const engine::Camera& camera, const engine::SceneObject& bit, engine::ScreenRect& out) {
  auto* mesh = bit.getComponent<engine::MeshRenderer>();
  const glm::vec3 half = (mesh ? mesh->size : glm::vec3(0.f)) * 0.5f * glm::vec3(bit.local.scale);
  const glm::vec3 centre = bit.position();
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign{corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f, corner & 4 ? 1.f : -1.f};
    const auto p = camera.screenPoint(centre + half * sign);
    if (!p) return false;
    out.min = first ? *p : glm::min(out.min, *p);
    out.max = first ? *p : glm::max(out.max, *p);
    first = false;
  }
  return true;
}

std::vector<engine::ScreenRect> QueueWindow::labelRects(const engine::Engine& engine) {
  std::vector<engine::ScreenRect> rects;
  for (engine::TextLabel* label : engine.findAll<engine::TextLabel>())
    if (label->enabled() && !label->text.empty() && label->color.a > 0.f && label->object().getComponent<engine::LayoutRect>())
      rects.push_back(engine::screenRectOf(label->object()));
  return rects;
}

bool QueueWindow::fits(const engine::ScreenRect& r, std::optional<std::vector<engine::ScreenRect>>& labels) const {
  const auto& e = engine();
  const float margin = edgeMargin * static_cast<float>(std::min(e.screenWidth, e.screenHeight));
  const engine::ScreenRect screen{{margin, margin}, {e.screenWidth - margin, e.screenHeight - margin}};
  if (r.min.x < screen.min.x || r.min.y < screen.min.y || r.max.x > screen.max.x || r.max.y > screen.max.y) return false;
  // Measured once a frame, and only when a bit is on the screen to be checked against them.
  if (!labels) labels = labelRects(e);
  return std::none_of(labels->begin(), labels->end(), [&](const auto& l) { return rectsOverlap(r, l); });
}

void QueueWindow::update() {
  auto round = find<BitHelper>();
  auto camera = find<engine::Camera>();
  if (!round || !camera) return;
  // What opens over the round (a dialog, a hint, the outcome's title) covers the queue for a
  // while; the queue keeps the view it had rather than hiding under it, and once the round is
  // over nothing moves up any more.
  const auto gm = find<PWGameManager>();
  if ((gm && gm->GameOver) || engine::topModal(engine())) return;
  std::erase_if(hidden_, [](const auto& r) { return !r.lock(); });
  std::optional<std::vector<engine::ScreenRect>> labels;
  // The queue is cut at its first bit out of view: no bit shows past a gap.
  bool cut = false;
  for (const auto& ref : round->bitQueueArray) {
    engine::SceneObject* bit = ref.lock();
    auto* mesh = bit ? bit->getComponent<engine::MeshRenderer>() : nullptr;
    if (!mesh) continue;
    engine::ScreenRect r;
    const bool inView = !cut && drawnRect(*camera, *bit, r) && fits(r, labels);
    cut = !inView;
    const bool hiddenByUs = isHiddenHere(hidden_, *bit);
    // Only what this window hid is shown again: a bit broken on a fail stays as the round left it.
    if (!inView && mesh->enabled() && !hiddenByUs) {
      mesh->setEnabled(false);
      hidden_.push_back(ref);
    } else if (inView && hiddenByUs) {
      mesh->setEnabled(true);
      std::erase_if(hidden_, [&](const auto& h) { return h.lock() == bit; });
    }
  }
}

}  // namespace game

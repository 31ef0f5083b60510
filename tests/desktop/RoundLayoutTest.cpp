// Every level's round fits the picture at every screen shape from tall portrait to wide
// landscape: the queue's drawn bits and the labels stay inside it, no bit lies on a label,
// no label on another and the chicken on none. Measured from where the front end draws
// them (its camera projection and the labels' rectangles). The ring stays whole in view.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "desktop/CameraView.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "round/BitHelper.h"
#include "round/QueueWindow.h"
#include "session/GameSession.h"

namespace {

struct ScreenShape {
  const char* name;
  int width, height;
};

constexpr ScreenShape kShapes[] = {{"9:21", 450, 1050}, {"9:16", 540, 960}, {"3:4", 720, 960}, {"1:1", 800, 800}, {"16:9", 960, 540}};
constexpr int kLevels = 50;

// The comparisons are strict, so rectangles that merely share an edge don't overlap: one ending at
// x = 100 and one starting at 100 pass.
bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool inside(const engine::ScreenRect& r, int w, int h) {
  return r.min.x >= 0.f && r.min.y >= 0.f && r.max.x <= static_cast<float>(w) && r.max.y <= static_cast<float>(h);
}

std::string describe(const engine::ScreenRect& r) {
  std::ostringstream s;
  s << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
  return s.str();
}

// A box of the given size about a centre, as the front end projects it, in bottom-left pixels.
engine::ScreenRect drawnBox(const desktop::CameraView& view, glm::vec3 centre, glm::vec3 half) {
  // Starts inside out, so the first corner that projects sets both bounds and later ones only
  // widen them.
  engine::ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number pick the side on each axis: corner 5, binary 101, gives
    // (1, -1, 1).
    const glm::vec3 sign{corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f, corner & 4 ? 1.f : -1.f};
    if (auto p = view.toPixel(centre + half * sign)) {
      // toPixel counts y down from the top while the labels' rectangles count up from the bottom,
      // so y is flipped: 100 in a picture 960 high becomes 860. Without this the overlap checks
      // would compare mirrored positions.
      const glm::vec2 up{p->x, static_cast<float>(view.height) - p->y};
      r.min = glm::min(r.min, up);
      r.max = glm::max(r.max, up);
    }
  }
  return r;
}

// The hoop as drawn: its size holds its two radii (x, z) and its tube's (y); points around
// its outer rim and the tube's top and bottom.
engine::ScreenRect drawnRing(const desktop::CameraView& view, const engine::MeshRenderer& m) {
  // Only the pose's scale and the position are used, so the ring is taken to lie flat in x and z.
  const glm::vec3 scale = m.object().worldPose().scale, centre = m.object().position();
  engine::ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (int i = 0; i < 64; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 64.f;
    // The tube's radius is added to both ring radii to reach the outermost edge: radii of 2 with a
    // tube of 0.1 put the rim at 2.1, before scaling.
    const glm::vec3 rim{(m.size.x + m.size.y) * std::cos(a) * scale.x, 0.f, (m.size.z + m.size.y) * std::sin(a) * scale.z};
    for (float up : {-m.size.y, m.size.y}) {
      const glm::vec3 onRing{m.size.x * std::cos(a) * scale.x, up * scale.y, m.size.z * std::sin(a) * scale.z};
      for (const glm::vec3& p : {rim, onRing})
        if (auto px = view.toPixel(centre + p)) {
          const glm::vec2 bottomUp{px->x, static_cast<float>(view.height) - px->y};
          r.min = glm::min(r.min, bottomUp);
          r.max = glm::max(r.max, bottomUp);
        }
    }
  }
  return r;
}

struct Labelled {
  std::string name;
  engine::ScreenRect rect;
};

class RoundLayout : public ::testing::Test {
 protected:
  // Builds a fresh session for each shape and level, so nothing carries over from the last one.
  // Assigning it destroys the old session, so pointers taken from that one must not be kept. A
  // failed ASSERT here leaves only this helper, so the caller has to check for it.
  void start(const ScreenShape& shape, int level) {
    game::SessionOptions options;
    options.resources = WOBBLET_RESOURCES_BUILD;
    options.screenWidth = shape.width;
    options.screenHeight = shape.height;
    session = std::make_unique<game::GameSession>(options);
    ASSERT_TRUE(session->startRound(level));
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) session->frame(1.f / 60.f);
  }
  // Needs a started session with a camera in it, since the result of find is dereferenced
  // unchecked.
  desktop::CameraView view(const ScreenShape& shape) {
    return desktop::CameraView::of(*session->engine().find<engine::Camera>(), shape.width, shape.height);
  }
  // Gathers just the labels that can be seen: enabled, with some text, not fully transparent and
  // placed by a LayoutRect. The text is joined to the object's name so that a failure says which
  // label it was.
  std::vector<Labelled> labels() {
    std::vector<Labelled> out;
    for (engine::TextLabel* l : session->engine().findAll<engine::TextLabel>())
      if (l->enabled() && !l->text.empty() && l->color.a > 0.f && l->object().getComponent<engine::LayoutRect>())
        out.push_back({l->object().name + " \"" + l->text + "\"", engine::screenRectOf(l->object())});
    return out;
  }
  std::vector<engine::ScreenRect> drawnQueue(const desktop::CameraView& v) {
    std::vector<engine::ScreenRect> out;
    auto round = session->engine().find<game::BitHelper>();
    for (const auto& ref : round->bitQueueArray) {
      // The queue's references may have expired, so each is locked and an empty one is skipped, as
      // is a bit without an enabled mesh.
      auto* bit = ref.lock();
      auto* mesh = bit ? bit->getComponent<engine::MeshRenderer>() : nullptr;
      // drawnBox wants half extents, hence the 0.5: a mesh of size 1 at scale 0.8 reaches 0.4 each
      // way.
      if (mesh && mesh->enabled()) out.push_back(drawnBox(v, bit->position(), mesh->size * 0.5f * glm::vec3(bit->local.scale)));
    }
    return out;
  }
  std::vector<engine::ScreenRect> drawnChicken(const desktop::CameraView& v) {
    std::vector<engine::ScreenRect> out;
    auto root = session->engine().findWithTag("Chicken");
    std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& o) {
      // An inactive object ends the walk here, so its children are left out too.
      if (!o.activeInHierarchy()) return;
      if (auto* m = o.getComponent<engine::MeshRenderer>(); m && m->enabled())
        out.push_back(drawnBox(v, o.position(), m->size * 0.5f * o.worldPose().scale));
      for (auto& c : o.children()) walk(*c);
    };
    for (auto& r : session->engine().roots())
      if (r->name == "ChickenRoot") walk(*r);
    return out;
  }
  // Everything that must hold in the frame now drawn.
  void checkFrame(const ScreenShape& shape, int level, const char* moment) {
    SCOPED_TRACE(std::string(shape.name) + " level " + std::to_string(level) + " " + moment);
    const auto v = view(shape);
    const auto shown = labels();
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(inside(shown[i].rect, shape.width, shape.height)) << shown[i].name << " " << describe(shown[i].rect);
      // Starting at i + 1 tests each pair once and never a label against itself.
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(overlap(shown[i].rect, shown[j].rect)) << shown[i].name << " on " << shown[j].name;
    }
    const auto queue = drawnQueue(v);
    // Without this an empty queue would pass, as the loop below would have nothing to check.
    EXPECT_FALSE(queue.empty()) << "some of the queue is always in view";
    for (const auto& bit : queue) {
      EXPECT_TRUE(inside(bit, shape.width, shape.height)) << "a queued bit at " << describe(bit);
      for (const auto& l : shown) EXPECT_FALSE(overlap(bit, l.rect)) << "a queued bit on " << l.name;
    }
    for (engine::MeshRenderer* m : session->engine().findAll<engine::MeshRenderer>())
      if (m->shape == "ring" && m->enabled()) {
        const auto ring = drawnRing(v, *m);
        EXPECT_TRUE(inside(ring, shape.width, shape.height)) << "the ring at " << describe(ring);
      }
    // The chicken's parts are held only to staying off the labels; they may reach past the
    // picture's edge.
    for (const auto& part : drawnChicken(v))
      for (const auto& l : shown) EXPECT_FALSE(overlap(part, l.rect)) << "the chicken on " << l.name << " " << describe(part);
  }
  std::unique_ptr<game::GameSession> session;
};

}  // namespace

// Five shapes by fifty levels make 250 sessions, each measured twice.
TEST_F(RoundLayout, EveryLevelFitsEveryScreenShapeBeforeAndAfterTheFirstTap) {
  for (const ScreenShape& shape : kShapes)
    for (int level = 1; level <= kLevels; ++level) {
      start(shape, level);
      // The ASSERT inside start can't end this test by itself; going on would measure a round that
      // never started.
      if (HasFatalFailure()) return;
      checkFrame(shape, level, "before the first tap");
      session->engine().input().tapKey(engine::Key::Space);
      // The tap is given before these frames, so the second check measures the layout they leave.
      frames(2);
      checkFrame(shape, level, "after the first tap");
      if (HasFailure()) return;  // one level's faults are enough to read
    }
}

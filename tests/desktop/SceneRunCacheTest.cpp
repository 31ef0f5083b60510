// A shape's triangles are kept from frame to frame while nothing that decides them changes,
// and made again the moment anything does: the picture drawn from kept triangles is always
// the very picture a drawer that keeps nothing paints.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "desktop/OffscreenSurface.h"
#include "desktop/SceneDrawer.h"
#include "desktop/SdlSystems.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderers.h"
#include "session/GameSession.h"

namespace {

class KeptShapes : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270, kHeight = 480;

  void SetUp() override {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    ASSERT_TRUE(sdl) << error;
    game::SessionOptions options;
    options.resources = WOBBLET_RESOURCES_BUILD;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    session = std::make_unique<game::GameSession>(options);
    ASSERT_TRUE(session->startRound(1));
    session->frame(1.f / 60.f);  // time stands still from here: nothing moves on its own
  }

  // The scene drawn by `drawer` on a new surface of the given size.
  std::unique_ptr<desktop::OffscreenSurface> drawn(desktop::SceneDrawer& drawer, int width = kWidth, int height = kHeight) {
    std::string error;
    auto surface = desktop::OffscreenSurface::create(width, height, error);
    EXPECT_TRUE(surface) << error;
    if (!surface) return nullptr;
    desktop::Rasteriser raster(surface->surface());
    drawer.draw(raster, session->engine());
    return surface;
  }

  // Pixels that differ between what `keeping` draws now and what a fresh drawer draws, at
  // the given size; -1 when either could not draw.
  int differingFromFresh(desktop::SceneDrawer& keeping, size_t& freshTriangles, int width = kWidth, int height = kHeight) {
    auto after = drawn(keeping, width, height);
    desktop::SceneDrawer fresh(1);
    auto expected = drawn(fresh, width, height);
    freshTriangles = fresh.trianglesDrawn();
    return after && expected ? differing(*after, *expected) : -1;
  }

  static int differing(const desktop::OffscreenSurface& a, const desktop::OffscreenSurface& b) {
    int count = 0;
    for (int y = 0; y < a.surface()->h; ++y)
      for (int x = 0; x < a.surface()->w; ++x) {
        const SDL_Color p = a.pixel(x, y), q = b.pixel(x, y);
        count += p.r != q.r || p.g != q.g || p.b != q.b;
      }
    return count;
  }

  engine::SceneObject& tagged(const std::string& tag) {
    auto found = session->engine().findWithTag(tag);
    EXPECT_TRUE(found) << tag;
    return *found;
  }

  std::shared_ptr<desktop::SdlSystems> sdl;
  std::unique_ptr<game::GameSession> session;
};

TEST_F(KeptShapes, NothingMovedKeepsEveryShapeAndDrawsTheSamePicture) {
  desktop::SceneDrawer keeping(1);
  auto first = drawn(keeping);
  const size_t shapes = keeping.shapesRemade();
  ASSERT_GT(shapes, 5u);
  EXPECT_EQ(keeping.shapesKept(), 0u);
  auto second = drawn(keeping);
  EXPECT_EQ(keeping.shapesRemade(), 0u);
  EXPECT_EQ(keeping.shapesKept(), shapes);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(differing(*first, *second), 0);
}

struct Change {
  std::string name;
  std::function<void(KeptShapes&, engine::Engine&)> apply;
  bool everyShape;  // whether every shape must be made again
};
void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class AChange : public KeptShapes, public ::testing::WithParamInterface<Change> {
 public:
  engine::SceneObject& bar() { return tagged("Bar"); }
  engine::SceneObject& waitingBit() { return tagged("Bit"); }
};

TEST_P(AChange, MakesTheShapesItTouchesAgainAndKeepsTheRest) {
  const Change& change = GetParam();
  desktop::SceneDrawer keeping(1);
  auto before = drawn(keeping);
  const size_t shapes = keeping.shapesRemade();
  change.apply(*this, session->engine());
  auto after = drawn(keeping);
  desktop::SceneDrawer fresh(1);
  auto expected = drawn(fresh);
  ASSERT_TRUE(before && after && expected);
  EXPECT_GT(differing(*before, *expected), 0) << "the change shows on the screen";
  EXPECT_EQ(differing(*after, *expected), 0) << "kept triangles painted what a fresh drawer paints";
  EXPECT_GE(keeping.shapesRemade(), 1u);
  if (change.everyShape) {
    EXPECT_EQ(keeping.shapesRemade(), shapes);
    EXPECT_EQ(keeping.shapesKept(), 0u);
  } else {
    EXPECT_GT(keeping.shapesKept(), shapes / 2) << "the shapes that did not change are kept";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AChange,
    ::testing::Values(
        Change{"moved", [](KeptShapes& t, engine::Engine&) { static_cast<AChange&>(t).bar().local.position.x += 0.3f; }, false},
        Change{"turned",
               [](KeptShapes& t, engine::Engine&) {
                 auto& bar = static_cast<AChange&>(t).bar();
                 bar.local.rotation = glm::angleAxis(0.4f, glm::vec3(0, 1, 0)) * bar.local.rotation;
               },
               false},
        Change{"recoloured",
               [](KeptShapes& t, engine::Engine&) {
                 auto* mesh = static_cast<AChange&>(t).bar().getComponent<engine::MeshRenderer>();
                 auto other = std::make_shared<engine::Material>(*mesh->material);
                 other->color = glm::vec4(0.1f, 0.9f, 0.2f, 1.f);
                 mesh->material = other;
               },
               false},
        // The same renderer with another mesh: what was kept of its old mesh must not be reused.
        Change{"resized",
               [](KeptShapes& t, engine::Engine&) {
                 static_cast<AChange&>(t).bar().getComponent<engine::MeshRenderer>()->size *= 1.3f;
               },
               false},
        Change{"reshaped",
               [](KeptShapes& t, engine::Engine&) {
                 auto* mesh = static_cast<AChange&>(t).bar().getComponent<engine::MeshRenderer>();
                 mesh->shape = mesh->shape == "sphere" ? "box" : "sphere";
               },
               false},
        // A kept shape is placed by its parents too: any of them moving moves it.
        Change{"its parent moved",
               [](KeptShapes& t, engine::Engine&) { static_cast<AChange&>(t).bar().parent()->local.position.z -= 0.4f; },
               false},
        Change{"its parent grown",
               [](KeptShapes& t, engine::Engine&) { static_cast<AChange&>(t).bar().parent()->local.scale *= 1.2f; }, false},
        Change{"moved under another parent",
               [](KeptShapes& t, engine::Engine& e) {
                 engine::SceneObject& holder = e.createObject("Holder");
                 holder.local.position = {0.25f, 0.1f, 0.f};
                 static_cast<AChange&>(t).bar().setParent(&holder, false);
               },
               false},
        // A box the physics moves is no longer part of the stage: it catches no shadows.
        Change{"given a rigid body",
               [](KeptShapes& t, engine::Engine&) { static_cast<AChange&>(t).bar().addComponent<engine::RigidBody>(); }, false},
        // A shadow is kept with its caster and the ground it falls on: either moving moves it.
        Change{"a waiting bit raised",
               [](KeptShapes& t, engine::Engine&) { static_cast<AChange&>(t).waitingBit().local.position.y += 0.15f; }, false},
        Change{"the ground under the bits raised",
               [](KeptShapes& t, engine::Engine&) { static_cast<AChange&>(t).bar().local.position.y += 0.05f; }, false},
        Change{"camera moved",
               [](KeptShapes&, engine::Engine& e) { e.find<engine::Camera>()->object().local.position.x += 0.2f; }, true}),
    [](const ::testing::TestParamInfo<Change>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(KeptShapes, ANewScreenSizeMakesEveryShapeAgain) {
  desktop::SceneDrawer keeping(1);
  drawn(keeping);
  const size_t shapes = keeping.shapesRemade();
  for (auto [width, height] : {std::pair{kWidth + 30, kHeight}, std::pair{kWidth + 30, kHeight + 50}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    size_t freshTriangles = 0;
    EXPECT_EQ(differingFromFresh(keeping, freshTriangles, width, height), 0);
    EXPECT_EQ(keeping.shapesRemade(), shapes);
    EXPECT_EQ(keeping.shapesKept(), 0u);
  }
}

// Eggs and balls are cut finer the larger they show: a shape kept at one size on the screen
// is made again at the level its new size takes, both ways, and paints what a fresh drawer
// paints at that size.
TEST_F(KeptShapes, AShapeShownLargerOrSmallerIsMadeAgainAtItsNewLevel) {
  desktop::SceneDrawer keeping(1);
  drawn(keeping);
  const size_t small = keeping.trianglesDrawn();
  for (auto [width, height, finer] : {std::tuple{kWidth * 4, kHeight * 4, true}, std::tuple{kWidth, kHeight, false}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    size_t freshTriangles = 0;
    EXPECT_EQ(differingFromFresh(keeping, freshTriangles, width, height), 0);
    EXPECT_EQ(keeping.trianglesDrawn(), freshTriangles);
    if (finer) EXPECT_GT(keeping.trianglesDrawn(), small + 50) << "the eggs and balls are cut finer";
    else EXPECT_EQ(keeping.trianglesDrawn(), small);
  }
}

// One egg brought up to the camera is cut finer; the rest stay as they were, kept.
TEST_F(KeptShapes, AnEggBroughtCloseIsCutFinerAndTheRestAreKept) {
  desktop::SceneDrawer keeping(1);
  drawn(keeping);
  const size_t before = keeping.trianglesDrawn(), shapes = keeping.shapesRemade();
  engine::SceneObject& bit = tagged("Bit");
  auto camera = session->engine().find<engine::Camera>();
  ASSERT_TRUE(camera);
  const glm::vec3 eye = camera->object().worldPose().position;
  bit.setParent(nullptr, true);
  bit.local.position = glm::mix(bit.worldPose().position, eye, 0.7f);
  size_t freshTriangles = 0;
  EXPECT_EQ(differingFromFresh(keeping, freshTriangles), 0);
  EXPECT_GT(keeping.trianglesDrawn(), before) << "the egg close by is cut finer";
  EXPECT_GT(keeping.shapesKept(), shapes / 2);
}

// A display list painted after the frame it recorded, with its drawer gone on to frames in
// which every shape and shadow was made again, and then gone altogether, still paints that
// frame: the corners it paints from stay as they were while it holds them.
TEST_F(KeptShapes, AListKeptPastItsFramePaintsThatFrame) {
  auto keeping = std::make_unique<desktop::SceneDrawer>(1);
  drawn(*keeping);
  std::string error;
  auto first = desktop::OffscreenSurface::create(kWidth, kHeight, error);
  auto later = desktop::OffscreenSurface::create(kWidth, kHeight, error);
  ASSERT_TRUE(first && later) << error;
  desktop::DisplayList list;
  list.begin(kWidth, kHeight);
  {
    desktop::Rasteriser recorder(first->surface(), list);
    keeping->draw(recorder, session->engine(), &list);
  }
  const auto paintList = [&list](desktop::OffscreenSurface& on) {
    desktop::Rasteriser raster(on.surface());
    for (const auto& command : list.commands()) list.replay(command, raster);
  };
  paintList(*first);
  auto& eye = session->engine().find<engine::Camera>()->object().local.position;
  for (int frame = 0; frame < 3; ++frame) {
    eye.x += 0.2f;
    drawn(*keeping);
    EXPECT_EQ(keeping->shapesKept(), 0u);
  }
  keeping.reset();
  paintList(*later);
  EXPECT_EQ(differing(*first, *later), 0);
}

}  // namespace

/*
 * Checks the scene's rules: when component hooks run, what activity, parenting and destruction do
 * to them, how objects are found, how transforms combine and how one scene replaces another.
 * Probes log their hooks by object name, and takeCalls hands over what was logged since it was
 * last asked, so each comparison covers just the steps before it. Scripted components run a test's
 * own code inside a hook. Many results depend on whether a change acts at once or waits for the
 * frame's end, so where frame() stands in a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/Error.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderers.h"

namespace enginetest {
namespace {

using engine::Ref;
using engine::SceneObject;
using Calls = std::vector<std::string>;

using SceneTest = EngineFixture;

TEST_F(SceneTest, HooksFollowTheLifeOfAComponent) {
  SceneObject& a = engine().createObject("A");
  Probe& probe = a.addComponent<Probe>();
  // Both hooks run inside addComponent, before any frame; start waits for the first frame.
  EXPECT_EQ(takeCalls(), (Calls{"A.awake", "A.onEnable"}));

  frame();
  EXPECT_EQ(takeCalls(), (Calls{"A.start", "A.update"}));
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"A.update"}));

  probe.setEnabled(false);
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"A.onDisable"}));
  probe.setEnabled(true);
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"A.onEnable", "A.update"})) << "start runs once only";

  a.setActive(false);
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"A.onDisable"}));
  a.setActive(true);
  // No frame has run since setActive, so onEnable is called from within it.
  EXPECT_EQ(takeCalls(), (Calls{"A.onEnable"}));

  engine().destroy(a);
  EXPECT_TRUE(takeCalls().empty()) << "destruction waits for the end of the frame";
  frame();
  const Calls last = takeCalls();
  // Guards the end() - 2 below, which would be invalid on a shorter list.
  ASSERT_GE(last.size(), 2u);
  // Only the tail is compared, as the object is still live in this frame and may log an update
  // first.
  EXPECT_EQ(Calls(last.end() - 2, last.end()), (Calls{"A.onDisable", "A.onDestroy"}));
  frame();
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(SceneTest, AComponentMadeDuringUpdateStartsInTheNextFrame) {
  auto& spawner = engine().createObject("Spawner").addComponent<Scripted>();
  spawner.onUpdate = [&] {
    // Limited to the first update, or every frame would add another Late.
    if (spawner.updates == 1) engine().createObject("Late").addComponent<Probe>();
  };

  frame();
  EXPECT_EQ(takeCalls(), (Calls{"Late.awake", "Late.onEnable"}));
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"Late.start", "Late.update"}));
}

// Under an inactive parent even awake is held back, and activating the parent then runs awake and
// onEnable at once, without a frame.
TEST_F(SceneTest, AComponentOnAnInactiveObjectWaitsForActivation) {
  SceneObject& parent = engine().createObject("Parent");
  parent.setActive(false);
  SceneObject& child = engine().createObject("Child", &parent);
  Probe& probe = child.addComponent<Probe>();
  frames(2);
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_FALSE(probe.isActiveAndEnabled());

  parent.setActive(true);
  EXPECT_EQ(takeCalls(), (Calls{"Child.awake", "Child.onEnable"}));
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"Child.start", "Child.update"}));
}

// Two ways of being off differ here: a disabled component on an active object still awakes, while
// one on an inactive object does not awake until the object is activated.
TEST_F(SceneTest, ComponentsSwitchedOffInTheDataAwakeButDoNotRunUntilSwitchedOn) {
  writeResource("Sleepers", R"({"name": "Root", "components": [{"type": "Probe", "enabled": false}],
                               "children": [{"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}]})");
  Ref<SceneObject> root = engine().instantiate("Sleepers");
  ASSERT_FALSE(root.none());
  frames(2);
  EXPECT_EQ(takeCalls(), (Calls{"Root.awake"}));

  root->getComponent<Probe>()->setEnabled(true);
  root->children().front()->setActive(true);
  frame();
  // The first three calls come straight from the two switches above. The frame then runs both
  // starts before either update.
  EXPECT_EQ(takeCalls(), (Calls{"Root.onEnable", "Hidden.awake", "Hidden.onEnable", "Root.start", "Hidden.start",
                                "Root.update", "Hidden.update"}));
}

TEST_F(SceneTest, MovingUnderAnInactiveParentSwitchesComponentsOffAndBackOn) {
  SceneObject& shelf = engine().createObject("Shelf");
  shelf.setActive(false);
  SceneObject& item = engine().createObject("Item");
  Probe& probe = item.addComponent<Probe>();
  frame();
  // Drops the calls of the first frame, so that only those caused by the moves are compared.
  takeCalls();

  item.setParent(&shelf);
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"Item.onDisable"}));
  EXPECT_FALSE(probe.isActiveAndEnabled());

  item.setParent(nullptr);
  frame();
  // No second start: the component had already started before it was moved.
  EXPECT_EQ(takeCalls(), (Calls{"Item.onEnable", "Item.update"}));
}

// Covers an object that is off itself and one that is on but lies under an inactive parent; On,
// under an active parent, is the only match at first.
TEST_F(SceneTest, FindingSkipsInactiveObjects) {
  SceneObject& off = engine().createObject("Off");
  off.addComponent<Probe>();
  off.tag = "Target";
  off.setActive(false);
  SceneObject& offParent = engine().createObject("OffParent");
  offParent.setActive(false);
  SceneObject& underOff = engine().createObject("UnderOff", &offParent);
  underOff.addComponent<Probe>();
  underOff.tag = "Target";
  SceneObject& holder = engine().createObject("Holder");
  SceneObject& on = engine().createObject("On", &holder);
  Probe& onProbe = on.addComponent<Probe>();
  on.tag = "Target";

  EXPECT_EQ(engine().find<Probe>().lock(), &onProbe);
  EXPECT_EQ(engine().findAll<Probe>(), std::vector<Probe*>{&onProbe});
  EXPECT_EQ(engine().findWithTag("Target").lock(), &on);
  EXPECT_TRUE(engine().findWithTag("Nobody").none());

  on.setActive(false);
  EXPECT_TRUE(engine().find<Probe>().none());
  EXPECT_TRUE(engine().findWithTag("Target").none());

  // UnderOff becomes findable through its parent alone. Off was made earlier but is still
  // inactive, so it is passed over.
  offParent.setActive(true);
  EXPECT_EQ(engine().find<Probe>().lock(), underOff.getComponent<Probe>());
  EXPECT_EQ(engine().findWithTag("Target").lock(), &underOff);
}

// Destroying the box takes its child and the child's component along. After the frame the plain
// references box and lid must not be used, so everything is asked through the Refs.
TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrameThenReferencesReadNone) {
  SceneObject& box = engine().createObject("Box");
  SceneObject& lid = engine().createObject("Lid", &box);
  Ref<SceneObject> boxRef = box.ref();
  Ref<SceneObject> lidRef = lid.ref();
  Ref<Probe> probeRef = lid.addComponent<Probe>().ref<Probe>();
  bool usableInUpdate = false;
  auto& watcher = engine().createObject("Watcher").addComponent<Scripted>();
  // Lid was made before the watcher, so its probe has already updated once when this runs.
  watcher.onUpdate = [&] { usableInUpdate = lidRef->parent() == boxRef.get() && probeRef->updates == 1; };

  engine().destroy(box);
  // A second request for the same object in one frame must do no harm.
  engine().destroy(box);
  EXPECT_FALSE(boxRef.none());
  // Box and Watcher; Lid is a child and does not count as a root.
  EXPECT_EQ(engine().roots().size(), 2u);
  frame();

  EXPECT_TRUE(usableInUpdate) << "still in the scene during the frame it was destroyed in";
  EXPECT_TRUE(crashes.empty());
  for (bool none : {boxRef.none(), lidRef.none(), probeRef.none()}) EXPECT_TRUE(none);
  EXPECT_EQ(engine().roots().size(), 1u);
  EXPECT_TRUE(engine().find<Probe>().none());
  EXPECT_EQ(boxRef.lock(), nullptr);
  // lock() gives null for something gone, while -> and * throw, so code that may outlive its
  // target has to ask first.
  EXPECT_THROW(boxRef->name, engine::Error);
  EXPECT_THROW(probeRef->updates, engine::Error);
  EXPECT_THROW(*lidRef, engine::Error);
}

// One way for a hook to fail and the message expected in the report. The function is installed as
// the hook itself, so it throws from inside the engine's call.
struct Failure {
  std::string name;
  bool inStart;  // else in update
  std::function<void()> fail;
  std::string reported;
};

TEST_F(SceneTest, AnErrorLeavingAHookIsReportedAndTheFrameGoesOn) {
  const std::vector<Failure> failures = {
      {"runtime error in update", false, [] { throw std::runtime_error("boom"); }, "boom"},
      {"none reference in update", false,
       [] {
         Ref<SceneObject> gone;
         gone->name = "x";
       },
       "use of a reference to something that no longer exists"},
      {"not an exception in update", false, [] { throw 42; }, "unknown error"},
      {"runtime error in start", true, [] { throw std::runtime_error("bad start"); }, "bad start"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    crashes.clear();
    logLines.clear();
    SceneObject& faulty = engine().createObject("Faulty");
    auto& thrower = faulty.addComponent<Scripted>();
    (f.inStart ? thrower.onStart : thrower.onUpdate) = f.fail;
    SceneObject& after = engine().createObject("After");
    Probe& probe = after.addComponent<Probe>();

    frames(2);

    // start is not tried again after it throws, so it reports once; a failing update reports in
    // each of the two frames.
    const int expected = f.inStart ? 1 : 2;
    EXPECT_EQ(crashes.size(), static_cast<size_t>(expected));
    EXPECT_EQ(logLines.size(), static_cast<size_t>(expected));
    // EXPECT_EQ does not stop the test, so an empty list has to be kept from the index below.
    if (!crashes.empty()) {
      EXPECT_EQ(crashes[0], std::make_pair(std::string("Scripted"), f.reported));
    }
    if (!logLines.empty()) {
      EXPECT_EQ(logLines[0], "Scripted - Exception: " + f.reported);
    }
    EXPECT_EQ(probe.updates, 2) << "a later component still updates";
    // This holds for the start case too: a component whose start threw is still updated.
    EXPECT_EQ(thrower.updates, 2) << "the failing component is called again next frame";
    engine().destroy(faulty);
    engine().destroy(after);
    // Carries out both destructions, so that the faulty component cannot add reports to the next
    // case.
    frame();
  }
}

void expectNear(glm::vec3 got, glm::vec3 want) {
  EXPECT_LT(glm::length(got - want), 1e-4f) << glm::to_string(got) << " want " << glm::to_string(want);
}
// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so the limit allows about half a degree.
void expectSameRotation(glm::quat got, glm::quat want) {
  EXPECT_GT(std::abs(glm::dot(got, want)), 1.f - 1e-5f) << glm::to_string(got) << " want " << glm::to_string(want);
}

TEST_F(SceneTest, SetParentKeepsTheWorldPlacementUnlessAskedNotTo) {
  SceneObject& parent = engine().createObject("Parent");
  parent.local.position = {1, 2, 3};
  parent.setLocalEuler({0, 90, 0});
  parent.local.scale = glm::vec3(2.f);
  SceneObject& item = engine().createObject("Item");
  item.local.position = {4, 0, 0};
  item.setLocalEuler({0, 30, 0});
  const glm::quat worldRotation = item.rotation();

  item.setParent(&parent);
  EXPECT_EQ(item.parent(), &parent);
  EXPECT_EQ(engine().roots().size(), 1u);
  expectNear(item.position(), {4, 0, 0});
  expectSameRotation(item.rotation(), worldRotation);
  expectNear(item.local.position, {1.5f, -1, 1.5f});  // (3, -2, -3) in the parent's turned, doubled frame

  parent.local.position += glm::vec3(0, 5, 0);
  // The item follows its new parent: the parent's rise of 5 is in world units and is not doubled
  // by its scale.
  expectNear(item.position(), {4, 5, 0});

  item.setParent(nullptr);
  EXPECT_EQ(item.parent(), nullptr);
  EXPECT_EQ(engine().roots().size(), 2u);
  // Without a parent, local and world placement are the same, so the world position is now stored
  // as the local one.
  expectNear(item.local.position, {4, 5, 0});
  expectSameRotation(item.local.rotation, worldRotation);

  item.setParent(&parent, false);
  expectNear(item.local.position, {4, 5, 0});
  // Here the local values are kept and the world placement changes: (4, 5, 0) doubled is (8, 10,
  // 0), the quarter turn makes it (0, 10, -8), and the parent's position (1, 7, 3) is added.
  expectNear(item.position(), glm::vec3(1, 7, 3) + glm::vec3(0, 10, -8));

  // The item is already under the parent, so this would close a loop; it is refused and the parent
  // stays a root.
  EXPECT_THROW(parent.setParent(&item), engine::Error);
  EXPECT_EQ(parent.parent(), nullptr);
}

// A final class is found by its exact type, any other by what it derives from: either way
// the first component that is one.
TEST_F(SceneTest, GetComponentFindsTheFirstComponentOfTheKindAsked) {
  SceneObject& object = engine().createObject("Holder");
  Probe& probe = object.addComponent<Probe>();
  auto& mesh = object.addComponent<engine::MeshRenderer>();
  // A second renderer, so that the checks below tell the first from merely any.
  object.addComponent<engine::MeshRenderer>();
  EXPECT_EQ(object.getComponent<engine::MeshRenderer>(), &mesh);
  EXPECT_EQ(object.getComponent<const engine::MeshRenderer>(), &mesh);
  EXPECT_EQ(object.getComponent<engine::RigidBody>(), nullptr);
  EXPECT_EQ(object.getComponent<Probe>(), &probe);
  // Everything on the object is a Component, so the answer is the one added first.
  EXPECT_EQ(object.getComponent<engine::Component>(), &probe);
  EXPECT_EQ(SceneObject::as<engine::MeshRenderer>(nullptr), nullptr);
  // One number a class, whichever way it is asked for; a component on no object yet is
  // still told apart by its type.
  EXPECT_EQ(mesh.classNumberOf(), engine::classNumber<engine::MeshRenderer>());
  EXPECT_EQ(engine::classNumber(typeid(engine::MeshRenderer)), engine::classNumber<engine::MeshRenderer>());
  EXPECT_NE(engine::classNumber<engine::MeshRenderer>(), engine::classNumber<engine::RigidBody>());
  EXPECT_NE(probe.classNumberOf(), 0u);
  engine::RigidBody loose;
  // The number is 0 as long as the component is on no object, so it cannot tell types apart there;
  // as() must still get both answers below right.
  EXPECT_EQ(loose.classNumberOf(), 0u);
  EXPECT_EQ(SceneObject::as<engine::RigidBody>(&loose), &loose);
  EXPECT_EQ(SceneObject::as<engine::MeshRenderer>(&loose), nullptr);
}

// The world matrix is the product of the local translate * rotate * scale matrices up the
// parents, and the same numbers whether it is worked out as full 4 x 4 products or not: the
// drawn picture depends on every bit of it.
TEST_F(SceneTest, TheWorldMatrixIsTheProductOfTheLocalMatricesUpTheParents) {
  // One object's local placement. A chain lists them from the root down, each the parent of the
  // next.
  struct Link {
    glm::vec3 position, degrees, scale;
  };
  const std::vector<std::vector<Link>> chains = {
      {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}},
      {{{1.5f, -2.25f, 3.1f}, {10, 20, 30}, {0.3f, 0.3f, 0.3f}}},
      {{{0, 2.25f, 0}, {0, 137, 0}, {1, 1, 1}}, {{1.6f, 0, 0}, {-90, 12.5f, 0}, {0.12f, 0.2f, 0.12f}}},
      {{{-0.7f, 1.1f, -3}, {5, 200, -15}, {1.7f, 1.7f, 1.7f}},
       {{0.02f, 0.4f, 0.1f}, {33, -47, 8}, {-1, 0.5f, 2}},
       {{0, -0.3f, 0.25f}, {-12, 0.5f, 91}, {0.8f, 1.3f, 0.6f}},
       {{1e-3f, 0, -1e-3f}, {359, 1, 179}, {1, 1, 1}}},
  };
  auto reference = [](const engine::Transform& t) {
    return glm::scale(glm::translate(glm::mat4(1.f), t.position) * glm::mat4_cast(t.rotation), t.scale);
  };
  for (size_t c = 0; c < chains.size(); ++c) {
    SCOPED_TRACE("chain " + std::to_string(c));
    SceneObject* parent = nullptr;
    glm::mat4 expected(1.f);
    for (const Link& link : chains[c]) {
      SceneObject& object = engine().createObject("Link");
      if (parent) object.setParent(parent, false);
      object.local.position = link.position;
      object.setLocalEuler(link.degrees);
      object.local.scale = link.scale;
      // Compared exactly, without a tolerance.
      EXPECT_EQ(object.local.matrix(), reference(object.local));
      // Built from the root down, which groups the products differently from the engine: for three
      // links (A * B) * C against A * (B * C). Float rounding makes these differ in the last bits,
      // so this one is compared with a tolerance and the upward product below exactly.
      expected = expected * reference(object.local);
      parent = &object;
    }
    // Multiplied from the object up, as a parent's matrix goes on the left of what it holds.
    glm::mat4 upwards = reference(parent->local);
    for (const SceneObject* p = parent->parent(); p; p = p->parent()) upwards = reference(p->local) * upwards;
    EXPECT_EQ(parent->worldMatrix(), upwards) << glm::to_string(parent->worldMatrix());
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) EXPECT_NEAR(parent->worldMatrix()[col][row], expected[col][row], 1e-4f);
  }
}

struct EulerCase {
  glm::vec3 in;
  glm::vec3 out;  // what eulerFromQuat reads back, each angle in [0, 360)
};

// Some rotations have several sets of angles, and the table fixes which one is read back. Half a
// turn about x returns as {0, 180, 180}, the same rotation. At a pitch of 90, yaw and roll turn
// about one axis, and the case given keeps its 45 in the yaw.
TEST(EulerAngles, RoundTripThroughAQuaternion) {
  const std::vector<EulerCase> cases = {
      {{0, 0, 0}, {0, 0, 0}},           {{0, 90, 0}, {0, 90, 0}},           {{0, 180, 0}, {0, 180, 0}},
      {{0, 270, 0}, {0, 270, 0}},       {{0, -90, 0}, {0, 270, 0}},         {{30, 270, 0}, {30, 270, 0}},
      {{-90, 0, 0}, {270, 0, 0}},       {{90, 45, 0}, {90, 45, 0}},         {{10, 20, 30}, {10, 20, 30}},
      {{45, 270, 180}, {45, 270, 180}}, {{-45, -30, -60}, {315, 330, 300}}, {{180, 0, 0}, {0, 180, 180}},
      {{0, 0, 359.5f}, {0, 0, 359.5f}},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(glm::to_string(c.in));
    const glm::vec3 got = engine::eulerFromQuat(engine::quatFromEuler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.f);
      // A full turn has to be read as 0, not as 360.
      EXPECT_LT(got[i], 360.f);
      // Measures the difference around the circle: 359.999 read for 0 is off by -0.001, not by
      // almost a whole turn.
      const float off = std::remainder(got[i] - c.out[i], 360.f);
      EXPECT_NEAR(off, 0.f, 1e-2f) << "axis " << i << " read " << glm::to_string(got);
    }
    // Holds whichever set of angles was chosen, as it compares the rotations themselves.
    expectSameRotation(engine::quatFromEuler(got), engine::quatFromEuler(c.in));
  }
}

TEST(EulerAngles, TurnAboutZThenXThenY) {
  // Yaw 90 takes forward (+z) to +x; pitch 90 first takes it to -y, which yaw leaves alone.
  expectNear(engine::quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  expectNear(engine::quatFromEuler({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  // Roll takes +x to +y, which yaw leaves alone. With yaw first, +x would go to -z and roll would
  // leave it there.
  expectNear(engine::quatFromEuler({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

// Persistence belongs to a single root: marking an object keeps its whole tree and gives up the
// one marked before. The load itself is only a request until the frame ends.
TEST_F(SceneTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrameButKeepsThePersistentObject) {
  writeResource("Scenes/First", R"({"objects": [{"name": "Old", "tag": "Old", "components": [{"type": "Probe"}]}]})");
  writeResource("Scenes/Second", R"({"objects": [{"name": "New", "tag": "New", "components": [{"type": "Probe"}]},
                                                 {"name": "Other"}]})");
  ASSERT_TRUE(engine().loadSceneNow("First"));
  SceneObject& decoy = engine().createObject("Decoy");
  engine().markPersistent(decoy);
  SceneObject& services = engine().createObject("Services");
  SceneObject& inner = engine().createObject("Inner", &services);
  inner.addComponent<Probe>();
  engine().markPersistent(inner);  // its root is kept, and replaces the decoy as the one kept
  Ref<SceneObject> servicesRef = services.ref();
  Ref<SceneObject> decoyRef = decoy.ref();
  // Lets both probes start, so that the frame under test shows only updates and the change of
  // scene.
  frame();
  takeCalls();

  engine().loadScene("Second");
  EXPECT_EQ(engine().sceneName(), "First");
  frame();

  // The old scene gets its full update first, then goes, and the new one awakes in the same frame.
  // Inner is neither disabled nor woken again, as its tree is carried over.
  EXPECT_EQ(takeCalls(),
            (Calls{"Old.update", "Inner.update", "Old.onDisable", "Old.onDestroy", "New.awake", "New.onEnable"}));
  EXPECT_EQ(engine().sceneName(), "Second");
  EXPECT_TRUE(engine().findWithTag("Old").none());
  EXPECT_FALSE(engine().findWithTag("New").none());
  EXPECT_FALSE(servicesRef.none());
  EXPECT_EQ(servicesRef->children().size(), 1u);
  EXPECT_TRUE(decoyRef.none());
  EXPECT_EQ(engine().roots().size(), 3u);  // Services, New, Other

  frame();
  // The new probe's start comes before every update, even that of Inner, which is older and
  // updates first.
  EXPECT_EQ(takeCalls(), (Calls{"New.start", "Inner.update", "New.update"}));
}

}  // namespace
}  // namespace enginetest

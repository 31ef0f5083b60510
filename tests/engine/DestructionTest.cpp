// Tearing objects down: the order of the hooks, what finding sees while it happens, and the
// order of what is left afterwards.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/EngineFixture.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using Calls = std::vector<std::string>;

using DestructionTest = EngineFixture;

// Keeps the order of the probes and copies their names, so the result can be compared after the
// objects are gone. The probes must still be alive during the call.
std::vector<std::string> namesOf(const std::vector<Probe*>& probes) {
  std::vector<std::string> names;
  for (const Probe* p : probes) names.push_back(p->object().name);
  return names;
}

TEST_F(DestructionTest, ChildrenGoBeforeTheirParentAndObjectsInTheOrderTheyWereDestroyed) {
  SceneObject& box = engine().createObject("Box");
  SceneObject& lid = engine().createObject("Lid", &box);
  SceneObject& hinge = engine().createObject("Hinge", &lid);
  SceneObject& base = engine().createObject("Base", &box);
  SceneObject& shelf = engine().createObject("Shelf");
  // Probes are added in the order Box, Lid, Hinge, Base, Shelf, which is the order their updates
  // are expected in below.
  for (SceneObject* o : {&box, &lid, &hinge, &base, &shelf}) o->addComponent<Probe>();
  SceneObject& kept = engine().createObject("Kept");
  kept.addComponent<Probe>();
  frame();
  // Drops awake, onEnable, start and the first update, leaving the journal to the teardown.
  takeCalls();

  // Destroying only marks the objects: the next frame still updates all six and then tears down.
  // Shelf goes first because it was destroyed first. Box follows with its children ahead of it,
  // Lid before Base as they were made, and Hinge before its parent Lid.
  engine().destroy(shelf);
  engine().destroy(box);
  engine().destroy(lid);  // already going with its parent: destroyed once, in the parent's turn
  frame();

  EXPECT_EQ(takeCalls(), (Calls{"Box.update", "Lid.update", "Hinge.update", "Base.update", "Shelf.update", "Kept.update",
                                "Shelf.onDisable", "Shelf.onDestroy", "Hinge.onDisable", "Hinge.onDestroy",
                                "Lid.onDisable", "Lid.onDestroy", "Base.onDisable", "Base.onDestroy", "Box.onDisable",
                                "Box.onDestroy"}));
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"Kept.update"}));
  EXPECT_EQ(engine().roots().size(), 1u);
}

TEST_F(DestructionTest, FindingDuringTeardownSeesOnlyWhatIsStillThereInTheOrderItWasMade) {
  std::vector<SceneObject*> row;
  for (const char* name : {"A", "B", "C", "D"}) {
    row.push_back(&engine().createObject(name));
    row.back()->addComponent<Probe>();
  }
  // Carries no Probe, so it does not appear in its own search.
  auto& watcher = engine().createObject("Watcher").addComponent<Scripted>();
  std::vector<std::string> seenByWatcher;
  std::string firstSeen;
  // Runs in the middle of the teardown. A and C were destroyed before the watcher and are gone, D
  // comes after it and is still found, and B was never destroyed.
  watcher.whenDestroyed = [&] {
    seenByWatcher = namesOf(engine().findAll<Probe>());
    if (auto* p = engine().find<Probe>().lock()) firstSeen = p->object().name;
  };
  frame();

  // The order of these four calls decides what the watcher sees.
  engine().destroy(*row[0]);
  engine().destroy(*row[2]);
  engine().destroy(watcher.object());
  engine().destroy(*row[3]);
  frame();

  EXPECT_EQ(seenByWatcher, (std::vector<std::string>{"B", "D"}));
  EXPECT_EQ(firstSeen, "B");
  EXPECT_EQ(namesOf(engine().findAll<Probe>()), std::vector<std::string>{"B"});
}

TEST_F(DestructionTest, WhatIsMadeAfterATeardownComesAfterTheSurvivors) {
  std::vector<SceneObject*> row;
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    row.push_back(&engine().createObject(name));
    row.back()->addComponent<Probe>();
  }
  frame();
  engine().destroy(*row[1]);
  engine().destroy(*row[3]);
  frame();
  engine().createObject("F").addComponent<Probe>();
  engine().createObject("G").addComponent<Probe>();
  // No frame has run since F and G were made, so new objects must be findable at once, behind A, C
  // and E.
  EXPECT_EQ(namesOf(engine().findAll<Probe>()), (std::vector<std::string>{"A", "C", "E", "F", "G"}));

  engine().destroy(*row[0]);
  frame();
  // That frame also started F and G and tore down A; dropping it leaves only the frame in which C
  // goes.
  takeCalls();
  EXPECT_EQ(engine().find<Probe>().lock(), row[2]->getComponent<Probe>());
  engine().destroy(*row[2]);
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"C.update", "E.update", "F.update", "G.update", "C.onDisable", "C.onDestroy"}))
      << "updates keep the order things were made in, and the destroyed one has its last frame";
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"E.update", "F.update", "G.update"}));
}

TEST_F(DestructionTest, ASceneReplacedFromAnUpdateStopsTheUpdatesOfWhatItTookAway) {
  writeResource("Scenes/Next", R"({"objects": [{"name": "Fresh", "components": [{"type": "Probe"}]}]})");
  SceneObject& services = engine().createObject("Services");
  // Switcher and Keeper are children of Services and stay with it when the scene is replaced.
  engine().markPersistent(services);
  engine().createObject("Before").addComponent<Probe>();
  auto& switcher = engine().createObject("Switcher", &services).addComponent<Scripted>();
  engine().createObject("After").addComponent<Probe>();
  engine().createObject("Keeper", &services).addComponent<Probe>();
  frame();
  takeCalls();

  bool switched = false;
  switcher.onUpdate = [&] {
    // True on the first call only, so the second frame does not load the scene again.
    if (!std::exchange(switched, true)) {
      ASSERT_TRUE(engine().loadSceneNow("Next"));
    }
  };
  frame();
  // Before has had its update when the switch happens, After has not and gets none. Fresh is awake
  // and enabled within the same frame but waits for the next one to start.
  EXPECT_EQ(takeCalls(), (Calls{"Before.update", "Before.onDisable", "Before.onDestroy", "After.onDisable",
                                "After.onDestroy", "Fresh.awake", "Fresh.onEnable", "Keeper.update"}))
      << "the torn-down object after the switcher gets no update; the kept one does";
  frame();
  // The start comes ahead of the updates, and Keeper updates before Fresh because it is older.
  EXPECT_EQ(takeCalls(), (Calls{"Fresh.start", "Keeper.update", "Fresh.update"}));
  EXPECT_EQ(namesOf(engine().findAll<Probe>()), (std::vector<std::string>{"Keeper", "Fresh"}));
}

TEST_F(DestructionTest, ManyRoundsOfMakingAndDestroyingLeaveOnlyTheLiving) {
  // Objects made and torn down every frame, as in a round with many bits, for many rounds.
  SceneObject& kept = engine().createObject("Kept");
  kept.addComponent<Probe>();
  // 20 rounds of 50 make 1000 objects, none of which may remain in the searches or the updates.
  for (int round = 0; round < 20; ++round) {
    std::vector<SceneObject*> made;
    for (int i = 0; i < 50; ++i) {
      made.push_back(&engine().createObject("Bit" + std::to_string(i)));
      made.back()->addComponent<Probe>();
    }
    // Lets the new objects start and update once, so that running objects are torn down and not
    // ones just made.
    frame();
    for (SceneObject* o : made) engine().destroy(*o);
    frame();
  }
  takeCalls();
  frame();
  EXPECT_EQ(takeCalls(), (Calls{"Kept.update"}));
  EXPECT_EQ(namesOf(engine().findAll<Probe>()), std::vector<std::string>{"Kept"});
}

}  // namespace
}  // namespace enginetest

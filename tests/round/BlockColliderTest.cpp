/*
 * Checks what happens when two bits touch: which one breaks, how its fragments fall and how the
 * round fails. The frame-rate tests leave it to the physics engine to find the contact, while the
 * ContactRule tests keep two bits still and call the contact handlers themselves, so that the
 * order of the calls is the test's choice. The result depends on how far each bit has orbited, so
 * those distances have to be set before the first handler runs. The last test adds a probe
 * component to a bit's fragments to record the order of their release.
 */
#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderers.h"
#include "round/BlockCollider.h"
#include "round/RoundFixture.h"

using game::BlockCollider;

namespace {

// Each frame, physics at 0.02 s steps: a contact must be found at any frame rate.
class ContactAtFrameRate : public RoundFixture, public ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(ContactAtFrameRate, ABitSentOntoARingBitTouchesIt) {
  TestLevel level;
  level.bits = 2;
  level.speed = 0.f;
  level.ringBits = {{0.f, 0.f, false}};  // waiting on the entry point
  startLevel(level, GetParam());
  // Kept from before the tap, because the bit is examined after the round has ended.
  const auto sent = round()->bitQueueArray[0];
  tap();
  ASSERT_TRUE(runUntil([&] { return gm()->GameOver; }, 2.f));
  EXPECT_FALSE(gm()->LevelPassed);
  EXPECT_EQ(store->getText("lastlevelresult"), "fail");
  EXPECT_FALSE(sent->getComponent<engine::MeshRenderer>()->enabled()) << "the sent bit has orbited less and breaks";
  for (auto& fragment : sent->getComponent<BlockCollider>()->Fragments)
    EXPECT_LT(glm::length(fragment->position() - sent->position()), 0.15f) << "its pieces start where it broke";
}

TEST_P(ContactAtFrameRate, TwoRingBitsTurningIntoEachOtherTouch) {
  TestLevel level;
  level.bits = 1;  // one bit stays waiting, so the round cannot pass
  // Forty degrees apart and turning in opposite directions, so the gap between them closes without
  // a tap.
  level.ringBits = {{90.f, 60.f, false}, {130.f, 60.f, true}};
  startLevel(level, GetParam());
  ASSERT_TRUE(runUntil([&] { return gm()->GameOver; }, 2.f));
  EXPECT_FALSE(gm()->LevelPassed);
  EXPECT_EQ(store->getInt("failCounter"), 1);
}

// With physics steps of 0.02 s, a frame at 30 per second (0.033 s) can span more than one step, a
// frame at 60 (0.017 s) is shorter than a step, and at 300 about six frames pass for each step.
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, ContactAtFrameRate, ::testing::Values(30.f, 60.f, 300.f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

namespace {

// Records, as each fragment is let go, how many of its siblings are already falling.
std::vector<std::pair<std::string, int>> releases;
// Takes its count in onEnable, the moment a fragment is activated. The loop over the parent's
// children includes the fragment itself, so a count of 0 for the first one also shows that it is
// activated before it is given its downward speed.
class ReleaseProbe : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<ReleaseProbe>&) {}
  void onEnable() override {
    int falling = 0;
    for (auto& sibling : object().parent()->children())
      if (auto* body = sibling->getComponent<engine::RigidBody>(); body && body->velocity().y < 0.f) ++falling;
    releases.emplace_back(object().name, falling);
  }
};

// Two bits on the ring, standing still and far apart, and one waiting in the queue; the
// test plays the physics engine and calls the contact handlers itself.
class ContactRule : public RoundFixture {
 protected:
  // Can be called again within a test: it starts a new round and points a and b at the new round's
  // bits, so no pointer from the earlier scene is used.
  void SetUp() override {
    TestLevel level;
    level.bits = 1;
    level.ringBits = {{90.f, 0.f, false}, {270.f, 0.f, false}};
    startLevel(level);
    auto bits = ringBits();
    ASSERT_EQ(bits.size(), 2u);
    a = &bits[0]->object();
    b = &bits[1]->object();
  }
  BlockCollider& rule(engine::SceneObject* bit) { return *bit->getComponent<BlockCollider>(); }
  void orbited(engine::SceneObject* bit, float d) { bit->getComponent<game::RotateAroundCirc>()->DistTravelled = d; }
  // A broken bit is hidden, not removed. Its object, fragments and position can still be read
  // afterwards.
  bool broken(engine::SceneObject* bit) { return !bit->getComponent<engine::MeshRenderer>()->enabled(); }
  engine::Contact with(engine::SceneObject* other) { return {other->ref()}; }

  engine::SceneObject* a = nullptr;
  engine::SceneObject* b = nullptr;
};

}  // namespace

TEST_F(ContactRule, TheBitThatOrbitedLessBreaksAndItsFragmentsFall) {
  // a has orbited 1 against b's 2, so a is the one that breaks.
  orbited(a, 1.f);
  orbited(b, 2.f);
  rule(a).onContactBegin(with(b));
  EXPECT_TRUE(broken(a));
  EXPECT_FALSE(a->getComponent<engine::CapsuleCollider>()->enabled());
  ASSERT_EQ(rule(a).Fragments.size(), 4u);
  for (auto& fragment : rule(a).Fragments) {
    EXPECT_TRUE(fragment->activeSelf());
    auto* body = fragment->getComponent<engine::RigidBody>();
    EXPECT_EQ(body->constraints, 0);
    EXPECT_TRUE(body->useGravity);
    const glm::vec3 v = body->velocity();
    // The starting speed is 5000 divided by the fragment's own mass, so a mass of 2 would give
    // -2500. It must be read before a frame runs, as gravity changes it from then on.
    EXPECT_FLOAT_EQ(v.y, -5000.f / body->mass);
    EXPECT_FLOAT_EQ(v.x, 0.f);
  }
  EXPECT_TRUE(rule(a).partS->isPlaying());
  EXPECT_TRUE(gm()->GameOver);
  EXPECT_EQ(store->getText("lastlevelresult"), "fail");
  // The fragments fall away under gravity, from where the bit broke.
  const glm::vec3 brokeAt = a->position();
  // Copied before the frames run, to be compared with the height after the fall.
  const glm::vec3 start = rule(a).Fragments[0]->position();
  EXPECT_LT(glm::length(start - brokeAt), 0.1f);
  frames(2);
  // Only x and z are compared, because the fragment is already well on its way down in y.
  EXPECT_LT(glm::length(glm::vec2(rule(a).Fragments[0]->position().x - brokeAt.x, rule(a).Fragments[0]->position().z - brokeAt.z)), 0.1f)
      << "falls straight down from the bit";
  frames(28);
  EXPECT_LT(rule(a).Fragments[0]->position().y, start.y - 1.f);
}

TEST_F(ContactRule, OnlyTheFirstHandlerActsAndEqualOrbitsBreakNothing) {
  struct Case {
    const char* name;
    float first, second;  // orbit of the bit whose handler runs first, and of the other
    bool firstBreaks;
    float firstMass;
  };
  // In "more first" the other bit has orbited less, yet nothing breaks: the first handler only
  // breaks its own bit, and by the time the second one runs the round is over. The other bit ends
  // with a mass of 10 in all three cases, the first only when it breaks.
  for (const Case& c : std::vector<Case>{{"less first", 1.f, 2.f, true, 10.f},
                                         {"more first", 2.f, 1.f, false, 1.f},
                                         {"equal", 0.f, 0.f, false, 1.f}}) {
    SCOPED_TRACE(c.name);
    // A new store puts failCounter back to 0, so the 1 expected below belongs to this case alone.
    store = engine::Store::inMemory();
    SetUp();  // a fresh round
    orbited(a, c.first);
    orbited(b, c.second);
    rule(a).onContactBegin(with(b));
    rule(b).onContactBegin(with(a));
    rule(b).onContactStay(with(a));
    EXPECT_EQ(broken(a), c.firstBreaks);
    EXPECT_FALSE(broken(b));
    EXPECT_FLOAT_EQ(a->getComponent<engine::RigidBody>()->mass, c.firstMass);
    EXPECT_FLOAT_EQ(b->getComponent<engine::RigidBody>()->mass, 10.f);
    EXPECT_TRUE(rule(a).partS->isPlaying());
    EXPECT_FALSE(rule(b).partS->isPlaying());
    EXPECT_EQ(store->getInt("failCounter"), 1) << "the round fails once";
  }
}

TEST_F(ContactRule, ContactsWithOtherThingsOrAfterTheRoundAreIgnored) {
  auto floor = session->engine().findWithTag("Bar");
  rule(a).onContactBegin(with(floor.get()));
  rule(a).onContactStay(with(floor.get()));
  EXPECT_FALSE(gm()->GameOver);
  // The end is set by hand, so nothing has scheduled a delay and endDelay stays at -1. A contact
  // that still counted would change it, or raise failCounter.
  gm()->GameOver = true;
  gm()->LevelPassed = true;
  rule(a).onContactBegin(with(b));
  rule(a).onContactStay(with(b));
  EXPECT_FALSE(broken(a));
  EXPECT_EQ(store->getInt("failCounter"), 0);
  EXPECT_EQ(gm()->endDelay(), -1.f);
}

TEST_F(ContactRule, AContinuingContactFailsTheRoundWithoutBreakingAnything) {
  // The same distances that break a when a contact begins. Here they must not, as a continuing
  // contact only fails the round.
  orbited(a, 1.f);
  orbited(b, 2.f);
  rule(a).onContactStay(with(b));
  EXPECT_TRUE(gm()->GameOver);
  EXPECT_FALSE(broken(a));
  EXPECT_FALSE(rule(a).partS->isPlaying());
  EXPECT_EQ(store->getText("lastlevelresult"), "fail");
}

TEST_F(ContactRule, DebugModeLogsEachHandlerCallThatFindsTheRoundOpen) {
  rule(a).DEBUG_MODE = true;
  rule(b).DEBUG_MODE = true;
  logLines.clear();
  rule(a).onContactBegin(with(session->engine().findWithTag("Bar").get()));  // not a bit: logged, then ignored
  rule(a).onContactBegin(with(b));
  rule(b).onContactBegin(with(a));  // the round is over: not logged
  // Both lines come from a: its contact with the floor and its contact with b, which ends the
  // round before b's handler is called.
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "BlockCollider - onContactBegin"), 2);
}

TEST_F(RoundFixture, FragmentsAreLetGoInListOrder) {
  // The list is shared by the whole file and outlives a test, so earlier entries go first.
  releases.clear();
  // Has to be set before the level starts, since the bit's document names this type and the
  // registry must know it when the bit is built.
  extraTypes = [](engine::Registry& r) { r.add<ReleaseProbe>("ReleaseProbe"); };
  // A bit whose fragment list runs against the order of its children.
  std::ifstream in(resources.root() / "PW/PWCore/Bit_Fab.json");
  auto bit = nlohmann::json::parse(in);
  // Relies on the component with the fragment list being the fifth in Bit_Fab.json. Putting
  // another component ahead of it means changing this index.
  auto& list = bit["components"][4]["Fragments"];
  std::reverse(list.begin(), list.end());
  for (int i = 0; i < 4; ++i) bit["children"][i]["components"].push_back({{"type", "ReleaseProbe"}});
  resources.writeJson("PW/Test/ProbeBit", bit);
  TestLevel level;
  level.bits = 1;
  level.bitTemplate = "PW/Test/ProbeBit";
  level.ringBits = {{90.f, 0.f, false}, {270.f, 0.f, false}};
  startLevel(level);
  auto bits = ringBits();
  bits[0]->DistTravelled = 0.f;
  bits[1]->DistTravelled = 1.f;
  bits[0]->object().getComponent<BlockCollider>()->onContactBegin({bits[1]->object().ref()});
  using Release = std::pair<std::string, int>;
  // Fragment4 goes first although it is the last child, so the list decides the order. The counts
  // 0, 1, 2, 3 show that each fragment is already falling when the next is released.
  EXPECT_EQ(releases, (std::vector<Release>{{"Fragment4", 0}, {"Fragment3", 1}, {"Fragment2", 2}, {"Fragment1", 3}}));
}

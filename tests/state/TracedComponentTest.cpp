/*
 * Checks how a component's debug flag is settled at start, and what that flag lets through to the
 * log and to the crash reporter. Each round builds a fresh engine whose log is captured in a local
 * vector, drives a probe component and then reads the vector. The first test loads the probe from
 * a template and runs one frame, so that start() settles the flag. The second sets the flag by
 * hand and runs no frame, so nothing overwrites it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/data/Registry.h"
#include "state/PWPreferences.h"
#include "state/TracedComponent.h"
#include "support/TempResources.h"

namespace {

// A component of the usual kind: its switch comes from a template, it copies the app-wide
// flag at start and traces one line when pressed.
class TracedProbe : public game::TracedComponent {
 public:
  static void describe(engine::TypeBuilder<TracedProbe>& t) {
    // These names are the keys a template goes by: "DEBUG_MODE" in the JSON written below reaches
    // the field through this table.
    t.field("DEBUG_MODE", &TracedProbe::DEBUG_MODE).field("pwP", &TracedProbe::pwP).method("Press", &TracedProbe::Press);
  }
  void start() override { copyDebugFlag(); }
  void Press() { trace("Pressed"); }
  void Fail() {
    try {
      throw std::runtime_error("the service is gone");
    } catch (const std::exception& e) {
      traceCaught(e);
    }
  }
};

std::shared_ptr<const engine::Registry> tracedRegistry() {
  auto r = std::make_shared<engine::Registry>();
  engine::registerEngineTypes(*r);
  r->add<game::PWPreferences>("PWPreferences");
  // The template in the first test asks for the component by this name.
  r->add<TracedProbe>("TracedProbe");
  return r;
}

struct DebugCase {
  std::optional<bool> appWide;  // the preferences' flag; nullopt: a scene without preferences
  bool own;                     // what the template sets
  bool traced;                  // the flag after start, and whether the press is logged
};

}  // namespace

TEST(TracedComponent, TakesTheAppWideFlagWhenThereArePreferencesAndKeepsItsOwnOtherwise) {
  // All six pairings of three app-wide states with two own values. The app-wide flag wins both
  // ways: {false, true, false} switches an own true off, {true, false, true} switches an own false
  // on. With nullopt the own value stands.
  const DebugCase cases[] = {
      {std::nullopt, false, false}, {std::nullopt, true, true}, {false, true, false},
      {true, false, true},          {true, true, true},         {false, false, false},
  };
  testsupport::TempResources resources;
  const auto registry = tracedRegistry();
  for (const DebugCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "app-wide " << (c.appWide ? (*c.appWide ? "on" : "off") : "none") << ", own "
                                    << c.own);
    // Declared before the engine, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the vector is still there while the engine closes.
    std::vector<std::string> lines;
    engine::EngineConfig config;
    config.resourceRoot = resources.root();
    config.registry = registry;
    engine::Engine engine(config);
    engine.log().capture = &lines;
    // Tests whether the optional holds a value, not the value itself: an app-wide false still
    // creates preferences. They must exist before the frame that starts the probe.
    if (c.appWide) engine.createObject("Services").addComponent<game::PWPreferences>().DEBUG_MODE = *c.appWide;
    resources.writeJson("Test/Traced", {{"name", "Probe"}, {"components", {{{"type", "TracedProbe"}, {"DEBUG_MODE", c.own}}}}});
    auto probeObject = engine.instantiate("Test/Traced");
    ASSERT_TRUE(probeObject);
    auto* probe = probeObject->getComponent<TracedProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->DEBUG_MODE, c.own) << "the template sets the field the class shares";
    engine.frame(1.f / 60.f);
    EXPECT_EQ(probe->DEBUG_MODE, c.traced);
    // Depends on the preferences being there, not on their flag.
    EXPECT_EQ(static_cast<bool>(probe->pwP), c.appWide.has_value());
    probe->Press();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TracedProbe - Pressed"), c.traced ? 1 : 0);
  }
}

TEST(TracedComponent, ACaughtErrorIsTracedOnlyInDebugModeButAlwaysReachesTheCrashReporter) {
  testsupport::TempResources resources;
  const auto registry = tracedRegistry();
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug" : "release");
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> reports;
    engine::EngineConfig config;
    config.resourceRoot = resources.root();
    config.registry = registry;
    engine::Engine engine(config);
    engine.log().capture = &lines;
    engine.crashReporter = [&](const std::string& cls, const std::string& what) { reports.emplace_back(cls, what); };
    auto& probe = engine.createObject("Probe").addComponent<TracedProbe>();
    probe.DEBUG_MODE = debug;
    probe.Fail();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TracedProbe - Exception: the service is gone"), debug ? 1 : 0);
    // Comparing the whole vector demands exactly one report in either mode, with the bare message
    // and not the log's "Exception: " prefix.
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, std::string>>{{"TracedProbe", "the service is gone"}}));
  }
}

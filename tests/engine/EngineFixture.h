/*
 * Gives the engine tests a fresh engine on an empty temporary folder, and three components to
 * observe it with. One records its hooks in a shared journal, one offers fields and a method to
 * data files, and one runs functions a test supplies. The fixture points the journal, the log
 * capture and the crash reporter at its own vectors, so a test acts, runs frames and then reads
 * these. The component types are registered once and shared by the engines of the whole run.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/data/Registry.h"

namespace enginetest {

// Writes every hook it receives as "<object name>.<hook>" into the journal the fixture owns,
// so a test can read the order across several components and objects.
class Probe : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<Probe>&) {}
  // One pointer for all probes, so those created from a data file write to the same journal. It is
  // set only while a fixture lives.
  inline static std::vector<std::string>* journal = nullptr;

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    note("update");
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

  int updates = 0;

 private:
  void note(const char* hook) {
    // Without a journal the hook passes silently.
    if (journal) journal->push_back(object().name + "." + hook);
  }
};

// Fields of every kind a data file can set, and a press operation a button can bind to.
class Holder : public engine::Component {
 public:
  // The strings are the names data files use, and error texts repeat them. Of the two bounded
  // fields, between(0, 1) accepts both ends, while above(0, 100) refuses 0 and accepts 100.
  static void describe(engine::TypeBuilder<Holder>& t) {
    t.field("radius", &Holder::radius)
        .field("count", &Holder::count)
        .field("offset", &Holder::offset)
        .field("label", &Holder::label)
        .field("target", &Holder::target)
        .field("partner", &Holder::partner)
        .field("share", &Holder::share, engine::between(0, 1))
        .field("pace", &Holder::pace, engine::above(0, 100))
        .method("ping", &Holder::ping);
  }
  void awake() override { radiusAtAwake = radius; }
  void ping() { ++pings; }

  float radius = 1.f;
  int32_t count = 0;
  glm::vec3 offset{0.f};
  std::string label;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Holder> partner;
  float share = 0.5f;
  int32_t pace = 1;

  // A radius seen by awake replaces this, so -1 means awake has not run.
  float radiusAtAwake = -1.f;
  int pings = 0;
};

// Behaviour a test hands in after adding the component (awake has run by then).
class Scripted : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<Scripted>&) {}
  void start() override {
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (onStart) onStart();
  }
  void update() override {
    // Counted before the callback, so an update whose callback throws still counts.
    ++updates;
    if (onUpdate) onUpdate();
  }
  void onDestroy() override {
    if (whenDestroyed) whenDestroyed();
  }

  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> whenDestroyed;
  int updates = 0;
};

inline std::shared_ptr<const engine::Registry> testRegistry() {
  // Built on the first call and kept for the process; handed out as const, so no test can add
  // types that another would see.
  static const auto registry = [] {
    auto r = std::make_shared<engine::Registry>();
    engine::registerEngineTypes(*r);
    r->add<Probe>("Probe");
    r->add<Holder>("Holder");
    r->add<Scripted>("Scripted");
    return std::shared_ptr<const engine::Registry>(std::move(r));
  }();
  return registry;
}

// An engine on an empty private resources folder, with its log lines, crash reports and the
// probes' journal captured.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() : root_(makeRoot()), engine_(std::make_unique<engine::Engine>(config(root_))) {
    Probe::journal = &calls;
    // The engine now holds pointers into this fixture, which is why the destructor ends the engine
    // before anything else.
    engine().log().capture = &logLines;
    engine().crashReporter = [this](const std::string& cls, const std::string& what) {
      crashes.emplace_back(cls, what);
    };
  }
  ~EngineFixture() override {
    // The engine goes first, while the journal and the resources folder still exist, so hooks run
    // during its shutdown have somewhere to write.
    engine_.reset();
    Probe::journal = nullptr;
    std::error_code ec;
    // The form with an error code does not throw, which a destructor must not do.
    std::filesystem::remove_all(root_, ec);
  }

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& root() const { return root_; }

  // resources/<resourcePath>.json
  void writeResource(const std::string& resourcePath, const std::string& text) const {
    // The extension is appended to the whole path, so a dot within the name is kept.
    const auto file = root_ / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the engine looks for it.
    std::ofstream(file) << text;
  }

  void frame(float dt = 1.f / 60.f) { engine().frame(dt); }
  void frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) frame(dt);
  }

  // The journal since the last call.
  std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }

  // Counts lines, so a fragment occurring twice in one line counts once.
  int logLinesContaining(const std::string& fragment) const {
    int n = 0;
    for (const auto& line : logLines)
      if (line.find(fragment) != std::string::npos) ++n;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<std::string> logLines;
  std::vector<std::pair<std::string, std::string>> crashes;

 private:
  static std::filesystem::path makeRoot() {
    // The counter separates fixtures within a process and the process id separates processes.
    // Leftovers of an earlier process with the same id are removed below.
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("wobblet-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }
  static engine::EngineConfig config(const std::filesystem::path& root) {
    engine::EngineConfig c;
    c.resourceRoot = root;
    c.registry = testRegistry();
    return c;
  }

  // Declared before engine_, as members are initialised in this order and the engine's
  // configuration reads the path.
  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace enginetest

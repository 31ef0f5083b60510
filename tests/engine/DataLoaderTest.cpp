/*
 * Writes good and bad JSON files into a private resources folder, has the engine load them, and
 * checks both the outcome and the words of the error. The bad files come from one table that two
 * tests walk: one expects an exception, the other a single log line and an empty result. Further
 * tests cover a broken file met during an update, a broken scene, odd things on disk and paths
 * that leave the folder. The last test loads a nested template twice and checks that overrides,
 * references and button bindings stay within each copy. A file has to be on disk before the engine
 * is asked for it, so each test writes first and loads afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/Error.h"
#include "engine/render/Renderers.h"
#include "support/HostileData.h"

namespace enginetest {
namespace {

using engine::LoadError;
using engine::Ref;
using engine::SceneObject;

// One row of the table. Rows are brace-initialised by position, so the order of the fields
// matters, and a row that needs no further files leaves out the last one.
struct BrokenFile {
  std::string name;  // loaded as Broken/<name>
  std::string text;
  // Must not be empty: the log test looks for the first fragment alone, so the most telling one,
  // mostly the key path, goes first.
  std::vector<std::string> expected;                             // fragments of the error, besides the file name
  // The first of each pair is the full resource path without .json, folder included, unlike name,
  // which gets Broken/ put in front.
  std::vector<std::pair<std::string, std::string>> others = {};  // further files it names
};

// A complete, valid file other cases nest.
const char* kPart = R"({"id": "root", "components": [{"type": "Holder"}]})";

using testsupport::nestedChildren;

// Broken/<stem>1 copies Broken/<stem>2 … up to Broken/<stem><length>, which is kPart.
std::vector<std::pair<std::string, std::string>> includeChain(const std::string& stem, int length) {
  // For stem "Chain" and length 3 this gives Chain1 naming Chain2, Chain2 naming Chain3, and
  // Chain3 holding kPart.
  std::vector<std::pair<std::string, std::string>> files;
  // Stops one short of length, because the last file names no successor. With length 1 the loop
  // does nothing and the chain is kPart alone.
  for (int i = 1; i < length; ++i)
    files.emplace_back("Broken/" + stem + std::to_string(i),
                       R"({"children": [{"template": "Broken/)" + stem + std::to_string(i + 1) + R"("}]})");
  // The chain ends in a file that loads, so its depth is the one thing left to refuse.
  files.emplace_back("Broken/" + stem + std::to_string(length), kPart);
  return files;
}

// A file of `copies` copies of a file of `copies` copies … `levels` deep, over one object.
std::vector<std::pair<std::string, std::string>> copiesOfCopies(int copies, int levels) {
  // With 50 copies and 3 levels, Fan1 to Fan3 each name the next file 50 times and Fan4 is the
  // single object. That is 50 * 50 * 50 = 125000 objects at the bottom, past the limit of 100000,
  // out of four small files. The nesting is far below 16, so the depth limit cannot be what
  // refuses it.
  std::vector<std::pair<std::string, std::string>> files;
  for (int level = 1; level <= levels; ++level) {
    std::string children;
    // The comma goes in front of each entry but the first, since JSON allows none after the last.
    for (int i = 0; i < copies; ++i)
      children += std::string(i ? ", " : "") + R"({"template": "Broken/Fan)" + std::to_string(level + 1) + R"("})";
    files.emplace_back("Broken/Fan" + std::to_string(level), R"({"children": [)" + children + "]}");
  }
  // The innermost file is an empty object, which is valid, so the count of objects is the only
  // fault.
  files.emplace_back("Broken/Fan" + std::to_string(levels + 1), "{}");
  return files;
}

// Rows share one folder and one engine within a test, and files of earlier rows stay on disk. A
// helper name used by several rows, such as Broken/Part, therefore needs the same text in each,
// and Broken/Nowhere must not be written by any row. Key paths count array entries from 0, so
// /children/1/position is the position of the second child.
std::vector<BrokenFile> brokenFiles() {
  // The number rows fail at different widths: 1e400 does not fit a double, 1e39 fits a double but
  // not a float (about 3.4e38 at most), and 18446744073709551615 is the largest unsigned 64-bit
  // value while count has 32 bits. Holder::share accepts both of its ends, 0 and 1, so its rows
  // step outside them; Holder::pace leaves out its lower end, so 0 itself is refused. RangeInSet
  // shows that the same bound holds for a value given through "set".
  return {
      // Hostile files: each would crash the game or exhaust its memory if it loaded.
      {"NumberBeyondDouble", R"({"components": [{"type": "Holder", "radius": 1e400}]})",
       {"/components/0/radius", "number out of range"}},
      {"NumberBeyondFloat", R"({"components": [{"type": "Holder", "radius": -1e300}]})",
       {"/components/0/radius", "number out of range"}},
      {"PositionBeyondFloat", R"({"children": [{}, {"position": [0, 1e39, 0]}]})",
       {"/children/1/position", "entry 1: number out of range"}},
      {"UnsignedBeyondInt", R"({"components": [{"type": "Holder", "count": 18446744073709551615}]})",
       {"/components/0/count", "number out of range"}},
      {"DeepChildren", nestedChildren(10000), {"nested deeper than 64 levels"}},
      {"LongIncludeChain", R"({"children": [{"template": "Broken/Chain1"}]})", {"more than 16 deep"},
       includeChain("Chain", 3000)},
      {"CopiesOfCopies", R"({"children": [{"template": "Broken/Fan1"}]})",
       {"/children/0/template", "more than 100000 objects"}, copiesOfCopies(50, 3)},
      {"BelowRange", R"({"components": [{"type": "Holder", "share": -0.5}]})",
       {"/components/0/share", "must be from 0 to 1, not -0.5"}},
      {"AboveRange", R"({"components": [{"type": "Holder", "share": 1.5}]})",
       {"/components/0/share", "must be from 0 to 1, not 1.5"}},
      {"AtAnOpenBound", R"({"components": [{"type": "Holder", "pace": 0}]})",
       {"/components/0/pace", "must be above 0 and at most 100, not 0"}},
      {"RangeInSet", R"({"children": [{"template": "Broken/Part", "set": {"Holder": {"pace": 1000}}}]})",
       {"/children/0/set/Holder/pace", "must be above 0"}, {{"Broken/Part", kPart}}},

      {"MalformedJson", R"({"name": "A", "components": [)", {"malformed JSON"}},
      {"UnknownType", R"({"components": [{"type": "Wobbler"}]})", {"/components/0/type", "unknown type 'Wobbler'"}},
      {"UnknownField",
       R"({"components": [{"type": "Holder", "radius": 1}, {"type": "Holder", "colour": 2}]})",
       {"/components/1/colour", "unknown field 'Holder.colour'"}},
      {"TextForFloat",
       R"({"components": [{"type": "Holder", "radius": "big"}]})",
       {"/components/0/radius", "expected a number"}},
      {"FractionForInt",
       R"({"components": [{"type": "Holder", "count": 3.5}]})",
       {"/components/0/count", "expected a whole number"}},
      {"ShortVector",
       R"({"components": [{"type": "Holder", "offset": [1, 2]}]})",
       {"/components/0/offset", "expected an array of 3 numbers"}},
      {"ShortPosition",
       R"({"children": [{"position": [1, 2]}]})",
       {"/children/0/position", "expected an array of 3 numbers"}},
      {"UnknownObjectKey",
       R"({"name": "A", "children": [{"name": "B", "colour": "red"}]})",
       {"/children/0/colour", "unknown key"}},
      {"UnknownSceneKey", R"({"objects": [], "lights": []})", {"/lights", "unknown key"}},
      {"ChildrenOnACopy",
       R"({"children": [{"template": "Broken/Part", "children": []}]})",
       {"/children/0/children", "unknown key"},
       {{"Broken/Part", kPart}}},
      {"DanglingReference",
       R"({"components": [{"type": "Holder", "target": {"ref": "nope"}}]})",
       {"/components/0/target", "unknown id 'nope'"}},
      {"DuplicateId", R"({"id": "a", "children": [{"id": "b"}, {"id": "a"}]})", {"/children/1/id", "duplicate id"}},
      {"UnknownMethod",
       R"({"id": "x", "components": [{"type": "Holder"},
           {"type": "Button", "onPress": [{"target": {"ref": "x"}, "call": "Holder.jump"}]}]})",
       {"/components/1/onPress", "unknown method 'Holder.jump'"}},
      {"UnknownMethodClass",
       R"({"id": "x", "components": [{"type": "Button", "onPress": [{"target": {"ref": "x"}, "call": "Class.Method"}]}]})",
       {"/components/0/onPress", "unknown type 'Class'"}},
      {"MissingMaterial",
       R"({"components": [{"type": "MeshRenderer", "material": "Materials/Nope"}]})",
       {"/components/0/material", "Materials/Nope"}},
      {"MissingNestedTemplate",
       R"({"children": [{"template": "Broken/Nowhere"}]})",
       {"/children/0/template", "Broken/Nowhere.json", "missing"}},
      {"BrokenNestedTemplate",
       R"({"children": [{}, {"template": "Broken/BadPart"}]})",
       {"/children/1/template", "Broken/BadPart.json: /components/0/radius"},
       {{"Broken/BadPart", R"({"components": [{"type": "Holder", "radius": "big"}]})"}}},
      {"IncludesItself",
       R"({"children": [{"template": "Broken/IncludesItself"}]})",
       {"/children/0/template", "includes itself"}},
      {"IncludesItselfThroughAnother",
       R"({"children": [{"template": "Broken/Pong"}]})",
       {"/children/0/template", "Broken/Pong.json: /children/0/template", "includes itself"},
       {{"Broken/Pong", R"({"children": [{"template": "Broken/IncludesItselfThroughAnother"}]})"}}},
      {"UnknownFieldInSet",
       R"({"children": [{"template": "Broken/Part", "set": {"Holder": {"colour": 1}}}]})",
       {"/children/0/set/Holder/colour", "unknown field 'Holder.colour'"},
       {{"Broken/Part", kPart}}},
      {"WrongValueInSet",
       R"({"children": [{"template": "Broken/Part", "set": {"Holder": {"count": 3.5}}}]})",
       {"/children/0/set/Holder/count", "expected a whole number"},
       {{"Broken/Part", kPart}}},
      // The copy has no such component, so the values would silently go nowhere.
      {"SetOnAbsentComponent",
       R"({"children": [{"template": "Broken/Part", "set": {"Button": {"interactable": false}}}]})",
       {"/children/0/set/Button", "has no Button"},
       {{"Broken/Part", kPart}}},
      {"ParentPathInTemplate",
       R"({"children": [{"template": "../Broken/Part"}]})",
       {"/children/0/template", "../Broken/Part", "relative"},
       {{"Broken/Part", kPart}}},
      {"AbsolutePathInTemplate",
       R"({"children": [{"template": "/tmp/Part"}]})",
       {"/children/0/template", "/tmp/Part", "relative"}},
  };
}

class DataLoaderTest : public EngineFixture {
 protected:
  // Call this before loading the case. The helper files are written too, as otherwise a row would
  // fail for a missing file and not for its own fault.
  void writeCase(const BrokenFile& c) {
    writeResource("Broken/" + c.name, c.text);
    for (auto& [path, text] : c.others) writeResource(path, text);
  }
};

// The whole table runs on one engine, with the trace naming the row in a failure. An exception of
// another type than LoadError is not caught here and ends the test as failed.
TEST_F(DataLoaderTest, EveryBrokenFileIsRefusedNamingTheFileAndTheKey) {
  for (const BrokenFile& c : brokenFiles()) {
    SCOPED_TRACE(c.name);
    writeCase(c);
    try {
      engine().resources().loadTemplateOrThrow("Broken/" + c.name);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining rows still run.
      ADD_FAILURE() << "loaded without an error";
    } catch (const LoadError& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so a result of 0 means
      // the message begins with this text. In the nested rows the file that was asked for comes
      // first and the included one, such as Broken/BadPart.json, follows later in the message.
      EXPECT_EQ(message.rfind("Broken/" + c.name + ".json: ", 0), 0u) << message;
      // Fragments may stand anywhere and in any order. The whole message is printed when one is
      // absent.
      for (const std::string& fragment : c.expected) EXPECT_NE(message.find(fragment), std::string::npos) << message;
    }
  }
}

// Goes through instantiate, which reports failure as an empty reference where loadTemplateOrThrow
// throws.
TEST_F(DataLoaderTest, ABrokenFileIsLoggedOnceAndThenTreatedAsMissing) {
  for (const BrokenFile& c : brokenFiles()) {
    SCOPED_TRACE(c.name);
    writeCase(c);
    // The log captures into this very vector, so clearing it makes the count below belong to the
    // current row alone.
    logLines.clear();
    const std::string file = "Broken/" + c.name + ".json";

    EXPECT_TRUE(engine().instantiate("Broken/" + c.name).none());
    // The second request must fail like the first but add no log line; a component asking each
    // frame would otherwise flood the log.
    EXPECT_TRUE(engine().instantiate("Broken/" + c.name).none());

    // No row makes an object, so the engine has no roots at any point in the loop. Parts built
    // before the error was met would show up here.
    EXPECT_TRUE(engine().roots().empty()) << "a refused file made objects";
    // Fatal, because the next lines read logLines[0], which does not exist when nothing was
    // logged.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0].rfind("Resources - " + file + ": ", 0), 0u) << logLines[0];
    EXPECT_NE(logLines[0].find(c.expected.front()), std::string::npos) << logLines[0];
  }
}

TEST_F(DataLoaderTest, AComponentThatMeetsABrokenFileCarriesOnWithoutIt) {
  writeResource("Broken/Spawn", R"({"components": [{"type": "Holder", "radius": "big"}]})");
  auto& host = engine().createObject("Host").addComponent<Scripted>();
  // Both flags start at the value that fails the test, so a callback that never runs cannot pass
  // unnoticed.
  bool spawned = true;
  bool carriedOn = false;
  host.onUpdate = [&] {
    spawned = !engine().instantiate("Broken/Spawn").none();
    carriedOn = true;
  };

  // The second frame shows that the component is still updated after the failure, and that asking
  // again for the broken file logs nothing new.
  frames(2);

  EXPECT_FALSE(spawned);
  EXPECT_TRUE(carriedOn);
  EXPECT_EQ(host.updates, 2);
  // The failure belongs in the log and must not reach the crash reporter.
  EXPECT_TRUE(crashes.empty());
  // The one root is Host itself.
  EXPECT_EQ(engine().roots().size(), 1u);
  EXPECT_EQ(logLinesContaining("Broken/Spawn.json: /components/0/radius"), 1);
}

TEST_F(DataLoaderTest, ABrokenSceneLeavesTheCurrentSceneInPlace) {
  writeResource("Scenes/Current", R"({"objects": [{"name": "Keep", "tag": "Keep"}]})");
  writeResource("Scenes/Broken", R"({"objects": [{"name": "New", "components": [{"type": "Wobbler"}]}]})");
  // Fatal, since without a current scene there would be nothing to keep.
  ASSERT_TRUE(engine().loadSceneNow("Current"));

  // The load is only requested here and judged after the frame, whereas loadSceneNow above returns
  // its result directly.
  engine().loadScene("Broken");
  frame();

  EXPECT_EQ(engine().sceneName(), "Current");
  // The name alone could survive while the objects were torn down, so the tagged object is looked
  // up as well.
  EXPECT_FALSE(engine().findWithTag("Keep").none());
  // Two lines are expected: one with the file and the key at fault, one from the engine naming the
  // scene it could not load.
  EXPECT_EQ(logLinesContaining("Scenes/Broken.json: /objects/0/components/0/type"), 1);
  EXPECT_EQ(logLinesContaining("Engine - cannot load scene Broken"), 1);
}

// Files the loader must not open or read to the end: each is refused at once, by its name.
TEST_F(DataLoaderTest, AFileThatIsNoPlainDataFileIsRefusedWithoutReadingIt) {
  namespace fs = std::filesystem;
  struct Case {
    std::string name;
    // Gets the full path on disk, .json included, and puts something there; the Missing case
    // leaves it empty.
    std::function<void(const fs::path&)> make;
    std::string expected;
  };
  // Opening a fifo for reading can wait forever for a writer, and /dev/zero never comes to an end,
  // so both would hang a loader that simply read on. The oversized file begins as valid "{}" and
  // is grown to 17 * 1048576 = 17825792 bytes, just above the limit of 16777216. The assertion in
  // the Fifo case leaves only its lambda, so the loop goes on with that case.
  const std::vector<Case> cases = {
      {"Folder", [](const fs::path& f) { fs::create_directories(f); }, "is a folder, not a file"},
      {"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "is not a plain file"},
      {"Device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is not a plain file"},
      {"Oversized", [](const fs::path& f) { std::ofstream(f) << "{}"; fs::resize_file(f, 17u << 20); },
       "more than the 16777216 a data file may have"},
      {"Missing", [](const fs::path&) {}, "missing resource"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = root() / "Odd" / (c.name + ".json");
    // The folder must exist first, because creating a fifo, a link or a plain file does not create
    // its parent.
    fs::create_directories(file.parent_path());
    c.make(file);
    try {
      engine().resources().loadTemplateOrThrow("Odd/" + c.name);
      ADD_FAILURE() << "loaded without an error";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Odd/" + c.name + ".json: ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    std::string problem;
    // Reading the raw file must refuse for the same reason, given through problem instead of an
    // exception. The path here carries its extension, which loadTemplateOrThrow adds by itself.
    EXPECT_FALSE(engine().resources().readFile("Odd/" + c.name + ".json", &problem));
    EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
  }
}

TEST_F(DataLoaderTest, APathLeavingTheResourcesFolderIsRefused) {
  // A valid template right beside the resources folder, so only the path rule can refuse it.
  const std::string stem = root().filename().string() + "-Outside";
  // The name is built from the root folder's own, which holds the process id and a counter, so
  // test runs sharing the temporary folder do not write the same file.
  const auto outside = root().parent_path() / stem;
  // The file lies outside the root, where the fixture's clean-up does not reach. The destructor
  // removes it however the test is left.
  struct RemoveOnExit {
    std::filesystem::path file;
    ~RemoveOnExit() { std::filesystem::remove(file); }
  } cleanup{outside.string() + ".json"};
  std::ofstream(cleanup.file) << kPart;
  // Gives "./Good/Part" and "Good//Part" a real file to point at, so they are refused for their
  // spelling and not for being missing.
  writeResource("Good/Part", kPart);

  // The entries are all std::string because a braced list in a range-for needs one element type.
  // The first three lead to the outside file: by a parent step, by an absolute path, and by
  // stepping down and then up twice.
  for (const std::string& path : {"../" + stem, outside.string(), std::string("Good/../../" + stem),
                                  std::string("./Good/Part"), std::string("Good//Part"), std::string("")}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(engine().resources().loadTemplateOrThrow(path), LoadError);
    EXPECT_TRUE(engine().instantiate(path).none());
  }
  EXPECT_TRUE(engine().roots().empty());
  EXPECT_FALSE(engine().instantiate("Good/Part").none()) << "the same file by its proper path";
}

// Part: a Holder pointing at its own tip and at itself.
// Assembly: a Holder pointing at its left part, two copies of Part (one with overrides) and
// a button pressing the assembly's own Holder.
class GoodTemplateTest : public EngineFixture {
 protected:
  // Runs after the fixture's constructor, so the root folder exists. Both files are written here,
  // and Part uses the ids "root" and "tip", which therefore occur once in each of its copies.
  void SetUp() override {
    writeResource("Good/Part", R"({
      "id": "root", "name": "Part",
      "components": [{"type": "Holder", "radius": 0.5, "count": 2, "label": "part",
                      "target": {"ref": "tip"}, "partner": {"ref": "root"}}],
      "children": [{"id": "tip", "name": "Tip", "position": [0, 1, 0]}]})");
    // The id on a template entry names that copy within Assembly. One reference form serves two
    // field types: target takes the object with the id, partner takes the Holder on it.
    writeResource("Good/Assembly", R"({
      "id": "base", "name": "Assembly",
      "components": [{"type": "Holder", "label": "base", "offset": [1, 2, 3],
                      "target": {"ref": "left"}, "partner": {"ref": "right"}}],
      "children": [
        {"id": "left", "template": "Good/Part", "name": "Left", "position": [-1, 0, 0],
         "set": {"Holder": {"radius": 2.5, "label": "left"}}},
        {"id": "right", "template": "Good/Part", "name": "Right", "position": [1, 0, 0]},
        {"name": "Press", "components": [{"type": "Button",
                                          "onPress": [{"target": {"ref": "base"}, "call": "Holder.ping"}]}]}]})");
  }

  // Searches direct children only, so Tip is found from Left and not from the assembly.
  static SceneObject& child(SceneObject& o, const std::string& name) {
    for (auto& c : o.children())
      if (c->name == name) return *c;
    // Throwing fails the test with the name that was not found, and lets callers use the result as
    // a reference.
    throw std::runtime_error("no child " + name);
  }
};

TEST_F(GoodTemplateTest, CopiesSetTheirFieldsAndResolveReferencesWithinThemselves) {
  Ref<SceneObject> first = engine().instantiate("Good/Assembly", {10, 0, 0});
  Ref<SceneObject> second = engine().instantiate("Good/Assembly", {-10, 0, 0});
  ASSERT_FALSE(first.none());
  ASSERT_FALSE(second.none());
  // The text after << is evaluated only when the check fails, which means there is a line, so
  // front() has something to return.
  EXPECT_TRUE(logLines.empty()) << logLines.front();
  EXPECT_FALSE(first.sameTarget(second));

  for (SceneObject* copy : {first.get(), second.get()}) {
    SCOPED_TRACE(copy == first.get() ? "first copy" : "second copy");
    SceneObject& left = child(*copy, "Left");
    SceneObject& right = child(*copy, "Right");
    auto* base = copy->getComponent<Holder>();
    auto* leftHolder = left.getComponent<Holder>();
    auto* rightHolder = right.getComponent<Holder>();
    // Fatal, as the pointers are dereferenced from here on.
    ASSERT_TRUE(base && leftHolder && rightHolder);

    EXPECT_EQ(base->label, "base");
    EXPECT_EQ(base->offset, glm::vec3(1, 2, 3));
    // Compared by address with this copy's own child, so a reference that led into the other
    // assembly would fail.
    EXPECT_EQ(base->target.lock(), &left);
    EXPECT_EQ(base->partner.lock(), rightHolder);

    // The override changes only the fields it names, on its own copy, before anything awakes.
    EXPECT_FLOAT_EQ(leftHolder->radius, 2.5f);
    // Holder stores its radius in awake. An override applied after that would leave the template's
    // 0.5 here, although radius itself would read 2.5.
    EXPECT_FLOAT_EQ(leftHolder->radiusAtAwake, 2.5f);
    EXPECT_EQ(leftHolder->label, "left");
    // The override does not name count, so the 2 from Part stays.
    EXPECT_EQ(leftHolder->count, 2);
    EXPECT_FLOAT_EQ(rightHolder->radius, 0.5f);
    EXPECT_EQ(rightHolder->label, "part");

    for (SceneObject* part : {&left, &right}) {
      auto* h = part->getComponent<Holder>();
      EXPECT_EQ(h->target.lock(), &child(*part, "Tip"));
      // "root" still means the part itself, even though Assembly calls the same object "left" or
      // "right".
      EXPECT_EQ(h->partner.lock(), h);
    }
    // The place Assembly gives the copy is relative to its parent, so it is -1 in both assemblies,
    // wherever they stand.
    EXPECT_EQ(left.local.position, glm::vec3(-1, 0, 0));
  }
  EXPECT_FLOAT_EQ(first->position().x, 10.f);
  EXPECT_FLOAT_EQ(second->position().x, -10.f);

  // Both assemblies hold a button bound to "base". Pressing one must reach the Holder of its own
  // assembly, hence one ping and none.
  child(*first, "Press").getComponent<engine::Button>()->press();
  EXPECT_EQ(first->getComponent<Holder>()->pings, 1);
  EXPECT_EQ(second->getComponent<Holder>()->pings, 0);
}

}  // namespace
}  // namespace enginetest

// A store the game may read but not write, or must not touch at all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "support/AsPlayer.h"
#include "support/TempResources.h"

namespace fs = std::filesystem;
using engine::Store;

namespace {

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file in the folder with the size and a digest of its bytes: what "untouched" means.
// The -shm beside a database in write-ahead mode is SQLite's index of the log in shared
// memory, which every reader brings up to date; only its presence counts.
std::map<std::string, std::string> folderContents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("-shm")) {
      files[name] = "present";
      continue;
    }
    const std::string bytes = bytesOf(entry.path());
    files[name] = std::to_string(bytes.size()) + " bytes, digest " + std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

// The player's progress, saved and closed as a game leaves it.
void saveProgress(const fs::path& file) {
  auto store = Store::open(file, nullptr);
  store->setInt("score", 10);
  store->setText("name", "Pip");
  ASSERT_TRUE(store->save());
}

// A game killed after its last save: the progress sits in the write-ahead log, not yet in the file.
void saveProgressAndDie(const fs::path& file) {
  const pid_t child = fork();
  if (child == 0) {
    auto store = Store::open(file, nullptr);
    store->setInt("score", 10);
    store->setText("name", "Pip");
    _exit(store->save() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(file.string() + "-wal"));
}

nlohmann::json describeStore(Store& store, const std::vector<std::string>& log) {
  nlohmann::json r = {{"score", store.getInt("score")},  {"name", store.getText("name")},
                      {"readOnly", store.readOnly()},    {"unreadable", store.unreadable()},
                      {"file", store.file().string()},   {"log", log}};
  store.setInt("score", 11);
  r["saved"] = store.save();
  r["logAfterSave"] = log.size();
  return r;
}

// Opens the store as the game does and reports what it found and what a save did.
nlohmann::json openAndSave(const fs::path& file) {
  std::vector<std::string> log;
  auto store = Store::open(file, [&](const std::string& line) { log.push_back(line); });
  return describeStore(*store, log);
}

nlohmann::json peek(const fs::path& file) {
  std::vector<std::string> log;
  auto store = Store::openReadOnly(file, [&](const std::string& line) { log.push_back(line); });
  return describeStore(*store, log);
}

// A write of any size fails, as on a disk with no room left.
void fillTheDisk() {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit none{0, 0};
  setrlimit(RLIMIT_FSIZE, &none);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string firstLine(const nlohmann::json& r) { return r["log"].empty() ? "" : r["log"][0].get<std::string>(); }

class StoreAccessTest : public ::testing::Test {
 protected:
  void TearDown() override { testsupport::openToPlayer(dir_.path()); }
  fs::path folder() const { return dir_.path() / "data"; }
  fs::path file() const { return folder() / "settings.db"; }

  testsupport::TempDir dir_{"wobblet-store-access"};
};

TEST_F(StoreAccessTest, AStoreThatCannotBeWrittenIsReadAndEverySaveFailsAfterOneLine) {
  struct Case {
    const char* name;
    bool killedGame;       // the progress is still in the write-ahead log
    fs::perms folderMode;  // the player's rights
    fs::perms fileMode;
    bool fullDisk;
  };
  const auto rw = fs::perms::all, rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  const auto r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const Case cases[] = {
      {"read-only file", false, rw, r, false},
      {"read-only folder", false, rx, rw, false},
      {"read-only file and folder", false, rx, r, false},
      {"read-only files and folder after a killed game", true, rx, r, false},
      {"full disk", false, rw, rw, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::openToPlayer(dir_.path());
    fs::remove_all(folder());
    if (c.killedGame)
      saveProgressAndDie(file());
    else
      saveProgress(file());
    testsupport::openToPlayer(folder());
    for (const auto& entry : fs::directory_iterator(folder())) fs::permissions(entry.path(), c.fileMode);
    fs::permissions(folder(), c.folderMode);
    const auto before = folderContents(folder());

    const auto report = testsupport::reportAsPlayer([&] { return openAndSave(file()); },
                                                    c.fullDisk ? fillTheDisk : std::function<void()>());
    ASSERT_FALSE(report.contains("died")) << report.dump();
    EXPECT_EQ(report["score"], 10) << "the stored progress, not a first game";
    EXPECT_EQ(report["name"], "Pip");
    EXPECT_TRUE(report["readOnly"]);
    EXPECT_FALSE(report["unreadable"]);
    ASSERT_EQ(report["log"].size(), 1u) << report["log"].dump();
    EXPECT_TRUE(has(firstLine(report), "'" + file().string() + "' cannot be written")) << firstLine(report);
    EXPECT_TRUE(has(firstLine(report), "nothing will be saved")) << firstLine(report);
    EXPECT_FALSE(report["saved"]) << "a save that wrote nothing says so";
    EXPECT_EQ(report["logAfterSave"], 1) << "the failing saves add no lines";
    testsupport::openToPlayer(folder());
    auto after = folderContents(folder());
    // The failed attempt to write may leave SQLite's empty side files; nothing with data in it.
    if (c.fullDisk)
      std::erase_if(after, [](const auto& f) {
        return f.first != "settings.db" && (f.second == "present" || f.second.rfind("0 bytes", 0) == 0);
      });
    EXPECT_EQ(after, before) << "nothing moved aside, nothing changed";
  }
}

// An SQLite file of some other program in the store's place.
TEST_F(StoreAccessTest, AnotherProgramsDatabaseIsLeftExactlyAsItWas) {
  struct Case {
    const char* name;
    const char* sql;
    const char* said;  // how the line tells it from a store
  };
  const Case cases[] = {
      {"other tables", "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('hi');",
       "it holds the tables notes"},
      {"a settings table of other columns", "CREATE TABLE settings(name TEXT, value BLOB); INSERT INTO settings VALUES('a', x'00');",
       "its table \"settings\" has the columns name, value"},
      {"a view", "CREATE TABLE t(x); CREATE VIEW v AS SELECT x FROM t;", "it holds the tables t, v"},
      {"in write-ahead mode with a log not yet folded in",
       "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('hi');",
       "it holds the tables notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder());
    fs::create_directories(folder());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // The other program is still running (its log stays where it is) while the game starts.
    const auto before = folderContents(folder());

    for (int launch = 0; launch < 2; ++launch) {
      const auto report = openAndSave(file());
      ASSERT_EQ(report["log"].size(), 1u) << report["log"].dump();
      EXPECT_TRUE(has(firstLine(report), "'" + file().string() + "' is another program's SQLite database"))
          << firstLine(report);
      EXPECT_TRUE(has(firstLine(report), c.said)) << firstLine(report);
      EXPECT_TRUE(has(firstLine(report), "left it untouched")) << firstLine(report);
      EXPECT_EQ(report["score"], 0);
      EXPECT_TRUE(report["unreadable"]);
      EXPECT_EQ(report["file"], "") << "nothing stands behind the values";
      EXPECT_EQ(folderContents(folder()), before) << "not adopted, not moved aside, not switched to write-ahead";

      const auto peeked = peek(file());
      EXPECT_TRUE(peeked["unreadable"]);
      EXPECT_TRUE(has(firstLine(peeked), c.said)) << firstLine(peeked);
      EXPECT_EQ(folderContents(folder()), before);
    }
    sqlite3_close(db);
  }
}

// What --print-settings reads: the file as it is, whatever state it is in, and nothing made.
TEST_F(StoreAccessTest, ReadingWithoutWritingCreatesChangesAndMovesNothing) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    int score;
    bool unreadable;
  };
  const Case cases[] = {
      {"no folder", [](const fs::path&) {}, 0, false},
      {"empty folder", [](const fs::path& f) { fs::create_directories(f.parent_path()); }, 0, false},
      {"a saved store", saveProgress, 10, false},
      {"a killed game's store", saveProgressAndDie, 10, false},
      {"garbage",
       [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         std::ofstream(f) << std::string(5000, '\x7f');
       },
       0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::openToPlayer(dir_.path());
    fs::remove_all(folder());
    c.make(file());
    const bool folderThere = fs::exists(folder());
    const auto before = folderContents(folder());

    for (bool asPlayerInReadOnlyFolder : {false, true}) {
      SCOPED_TRACE(asPlayerInReadOnlyFolder ? "as the player, folder read-only" : "folder writable");
      if (asPlayerInReadOnlyFolder && folderThere)
        fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
      const auto report = asPlayerInReadOnlyFolder ? testsupport::reportAsPlayer([&] { return peek(file()); })
                                                   : peek(file());
      ASSERT_FALSE(report.contains("died")) << report.dump();
      EXPECT_EQ(report["score"], c.score);
      EXPECT_EQ(report["unreadable"], c.unreadable);
      EXPECT_TRUE(report["readOnly"]);
      EXPECT_FALSE(report["saved"]);
      EXPECT_EQ(report["log"].size(), c.unreadable ? 1u : 0u) << report["log"].dump();
      if (c.unreadable) {
        EXPECT_TRUE(has(firstLine(report), "cannot be read")) << firstLine(report);
      }
      EXPECT_EQ(fs::exists(folder()), folderThere);
      EXPECT_EQ(folderContents(folder()), before);
    }
  }
}

}  // namespace

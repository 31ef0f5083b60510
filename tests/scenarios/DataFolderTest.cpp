// The built game on a data folder it shares with another game, or cannot write, or that holds
// something else: run as a player would, with real processes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "platform/DataFolderLock.h"
#include "support/AsPlayer.h"
#include "support/GameBinary.h"
#include "support/TempResources.h"

namespace fs = std::filesystem;

namespace {

bool says(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The search resumes one character past each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The path goes unquoted into a shell command line, so it must hold no spaces or shell characters.
std::string dataDir(const fs::path& folder) { return " --data-dir " + folder.string(); }

// Runs several games at once and waits for all of them.
std::vector<testsupport::GameRun> runTogether(const std::vector<std::string>& switches) {
  std::vector<FILE*> pipes;
  // Every game is started before any output is read, which is what makes them run side by side.
  // The 2>&1 is needed because popen hands over standard output alone, and the tests look for
  // messages on either stream.
  for (const auto& s : switches) pipes.push_back(popen((std::string(WOBBLET_BINARY) + " " + s + " 2>&1").c_str(), "r"));
  std::vector<testsupport::GameRun> runs;
  // The pipes are drained one after another. A later game that fills its pipe waits for its turn
  // and loses nothing, and the results keep the order of the switches.
  for (FILE* pipe : pipes) {
    // The exit code -1 stays if no process could be started, which keeps it apart from the 0 and 1
    // the tests expect.
    testsupport::GameRun run{-1, ""};
    if (!pipe) {
      runs.push_back(run);
      continue;
    }
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    // pclose waits for the game to end and returns a wait status, not an exit code. A game ended
    // by a signal has no exit code and is recorded as -1.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    runs.push_back(run);
  }
  return runs;
}

nlohmann::json printed(const testsupport::GameRun& run) {
  // The JSON is the last thing printed; a line about the file may come before it.
  const size_t start = run.out.rfind("\n{") == std::string::npos ? run.out.find('{') : run.out.find("\n{") + 1;
  // With exceptions off (the final false), malformed text gives a discarded value, and output
  // without a brace gives null. is_object() is false for both, so callers test that before they
  // index.
  return nlohmann::json::parse(start == std::string::npos ? std::string("null") : run.out.substr(start), nullptr, false);
}

// Asks the game itself, in a process of its own, so the score counts only if a fresh start can
// read it back. The result is 0 when no score is printed or the output is not an object.
int storedScore(const fs::path& folder) {
  const auto settings = printed(testsupport::runGame("--print-settings" + dataDir(folder)));
  return settings.is_object() && settings.contains("score") ? settings["score"]["value"].get<int>() : 0;
}

// A file that cannot be opened reads as empty, so a missing store compares equal to a store that
// is still missing.
std::string bytesIn(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Maps each file name to a hash of its bytes, so a file that is added, removed, renamed or
// rewritten makes two maps differ. A missing folder gives an empty map because the error code
// keeps the iterator from throwing.
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    files[entry.path().filename().string()] = std::to_string(std::hash<std::string>{}(bytesIn(entry.path())));
  return files;
}

}  // namespace

TEST(DataFolder, ASecondGameOnTheFolderIsTurnedAwayAndChangesNothing) {
  testsupport::TempDir data;
  auto held = platform::DataFolderLock::take(data.path());  // the first game, still playing
  ASSERT_NE(held.lock, nullptr) << held.problem;

  const auto second = testsupport::runGame("--headless --level 1 --taps 0.5,1.5,2.5" + dataDir(data.path()));
  EXPECT_EQ(second.exitCode, 1) << second.out;
  // The lock is held by the test's own process, so that is the process number the message has to
  // name.
  EXPECT_TRUE(says(second.out, "the game is already running on the data folder '" + data.path().string() + "' (process " +
                                   std::to_string(getpid()) + "); close that game first"))
      << second.out;
  EXPECT_FALSE(says(second.out, "tap 1")) << "no round played";
  EXPECT_FALSE(fs::exists(data.path() / "settings.db")) << "the store is not even opened";

  const auto peek = testsupport::runGame("--print-settings" + dataDir(data.path()));
  EXPECT_EQ(peek.exitCode, 0) << "reading the settings beside a running game is fine: " << peek.out;
  EXPECT_EQ(printed(peek), nlohmann::json::object()) << peek.out;

  // The refusal and the peek above need the lock held; the same switches must succeed once it is
  // gone.
  held.lock.reset();  // the first game ends
  const auto later = testsupport::runGame("--headless --level 1 --taps 0.5,1.5,2.5" + dataDir(data.path()));
  EXPECT_EQ(later.exitCode, 0) << later.out;
  // Passing level 1 stores the next level to play, hence 2.
  EXPECT_EQ(storedScore(data.path()), 2);
}

// Two games started together: whichever gets the folder plays; the other says so and exits
// non-zero. Every pass a game reports as played is in the store.
TEST(DataFolder, TwoGamesStartedTogetherNeverLoseAPass) {
  constexpr int kRounds = 6;
  const std::string autoplay = "--headless --autoplay --rounds " + std::to_string(kRounds);
  // Which game gets the folder, and when, depends on timing, so the start is repeated, each time
  // on a new folder.
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    testsupport::TempDir data;
    const auto runs = runTogether({autoplay + dataDir(data.path()), autoplay + dataDir(data.path())});
    int passes = 0;
    for (const auto& run : runs) {
      if (run.exitCode == 0) {
        // The whole indented line is matched, so the word inside another message is not counted.
        // Both games may exit with 0 if one finishes before the other asks for the folder, and
        // then the passes of both add up.
        passes += countOf(run.out, "\n  pass\n");
      } else {
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_TRUE(says(run.out, "the game is already running on the data folder")) << run.out;
      }
    }
    EXPECT_GT(passes, 0);
    // The score starts at level 1 and grows by one a pass: six passes by one game give 7, and six
    // by each of two games give 13.
    EXPECT_EQ(storedScore(data.path()), 1 + passes) << "levels passed and stored";
  }
}

namespace {

// Anything but 1 would do: a game that failed to read the store would start at level 1 and be told
// apart.
constexpr int kStoredLevel = 10;

// Runs in the test's process and has to come before permit() takes the write permission away. A
// failed ASSERT leaves only this helper, not the test that called it.
void storeProgress(const fs::path& folder) {
  auto store = engine::Store::open(folder / "settings.db", nullptr);
  store->setInt("score", kStoredLevel);
  ASSERT_TRUE(store->save());
}

// Makes a valid SQLite file whose only table is not the game's. The folder comes first because
// sqlite3_open creates a file but no folders.
void foreignDatabase(const fs::path& folder) {
  fs::create_directories(folder);
  sqlite3* db = nullptr;
  sqlite3_open((folder / "settings.db").c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('mine');", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The modes replace the old ones entirely, so each must list every bit wanted. In a folder without
// files, fileMode has no effect.
void permit(const fs::path& folder, fs::perms folderMode, fs::perms fileMode) {
  testsupport::openToPlayer(folder.parent_path());
  for (const auto& entry : fs::directory_iterator(folder)) fs::permissions(entry.path(), fileMode);
  fs::permissions(folder, folderMode);
}

const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// On a folder the execute bit allows reaching the files inside; without it the store could not
// even be read.
const fs::perms kReadOnlyFolder = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// A write of any size fails for the game, as on a disk with no room left.
const std::string kFullDisk = "sh -c 'trap \"\" XFSZ; ulimit -f 0; exec \"$0\" \"$@\"'";

}  // namespace

TEST(DataFolder, TheGameReadsWhatTheStoreHoldsWhereverItCannotWriteIt) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> setUp;
    std::string runAs;  // words in front of the command
    bool play;
    int level;          // the level the game plays
    const char* said;   // the game's one line about the store; none when it has nothing to say
    int printExit;
    int printedScore;   // 0: no score printed
  };
  // Mode bits do not hold back root, so the cases that rest on them run behind this prefix.
  const std::string player = testsupport::asPlayerCommand();
  const Case cases[] = {
      {"read-only file",
       [](const fs::path& f) {
         storeProgress(f);
         permit(f, fs::perms::all, kReadOnly);
       },
       player, true, kStoredLevel, "cannot be written (the file is read-only); playing on with the settings it holds", 0,
       kStoredLevel},
      {"read-only folder",
       [](const fs::path& f) {
         storeProgress(f);
         permit(f, kReadOnlyFolder, fs::perms::all);
       },
       player, true, kStoredLevel, "cannot be written (", 0, kStoredLevel},
      {"full disk", storeProgress, kFullDisk, true, kStoredLevel, "cannot be written (", 0, kStoredLevel},
      {"another program's SQLite file", foreignDatabase, "", true, 1,
       "is another program's SQLite database (it holds the tables notes); left it untouched", 1, 0},
      {"no folder yet", [](const fs::path&) {}, "", false, 0, nullptr, 0, 0},
      {"a read-only folder without a store",
       [](const fs::path& f) {
         fs::create_directories(f);
         permit(f, kReadOnlyFolder, fs::perms::all);
       },
       player, false, 0, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir root;
    const fs::path folder = root.path() / "data";
    c.setUp(folder);
    // Read before the game runs, as the measure for the comparison after play.
    const std::string store = bytesIn(folder / "settings.db");

    if (c.play) {
      const auto game = testsupport::runGame("--headless --taps 0.5" + dataDir(folder), c.runAs);
      EXPECT_EQ(game.exitCode, 0) << game.out;
      EXPECT_TRUE(says(game.out, "level " + std::to_string(c.level) + ": ")) << game.out;
      EXPECT_TRUE(says(game.out, "settings store '" + (folder / "settings.db").string() + "' " + c.said)) << game.out;
      EXPECT_EQ(countOf(game.out, "settings store"), 1) << "one line, however many saves fail:\n" << game.out;
      EXPECT_FALSE(says(game.out, "moved it to")) << game.out;
      EXPECT_EQ(bytesIn(folder / "settings.db"), store) << "the store is as it was";
    }

    const bool folderThere = fs::exists(folder);
    // Taken after the play, so files the played game may have left are not blamed on
    // --print-settings.
    const auto before = contentsOf(folder);
    const auto peek = testsupport::runGame("--print-settings" + dataDir(folder), c.runAs);
    EXPECT_EQ(peek.exitCode, c.printExit) << peek.out;
    const auto settings = printed(peek);
    // Has to hold before the score is indexed. Even the foreign database, where the exit code is
    // 1, must print an object, just one without a score.
    ASSERT_TRUE(settings.is_object()) << peek.out;
    if (c.printedScore) {
      EXPECT_EQ(settings["score"]["value"], c.printedScore) << peek.out;
    } else {
      EXPECT_FALSE(settings.contains("score")) << peek.out;
    }
    EXPECT_EQ(fs::exists(folder), folderThere) << "--print-settings makes no folder";
    EXPECT_EQ(contentsOf(folder), before) << "--print-settings creates, changes and moves nothing";
    // Comes while the folder may still be at mode 0555, in which an ordinary user cannot delete
    // files.
    testsupport::openToPlayer(root.path());
  }
}

/*
 * Drives a store of whole numbers and texts, kept in an SQLite file, and checks what reaches the
 * disk and what gets logged. The usual path is to open with a logging callback, write, save, drop
 * the store and open it again, because only a reopened store shows what was really written. The
 * log serves as evidence: an empty one means the open went without complaint, and a line names the
 * problem and the file or key. Helpers build damaged, foreign and garbage files as raw bytes.
 * Where the store must be killed or run out of file space, a forked child runs it and reports back
 * through a pipe.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/Store.h"

namespace fs = std::filesystem;
using engine::Store;

namespace {

// A private folder per test, so runs in parallel or after a crash never meet.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // The process id separates test programs running at once; the random number separates tests
    // inside one process, which share that id.
    dir_ = fs::temp_directory_path() / ("wobblet-store-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // With an error_code, remove_all reports trouble through `ec` where the other overload throws,
    // so a leftover folder can't fail a test whose checks passed.
    fs::remove_all(dir_, ec);
  }

  // SetUp makes only `dir_`, not the "save" folder, so a test that opens a store here without
  // writeFile also relies on Store::open to create missing folders.
  fs::path path() const { return dir_ / "save" / "settings.db"; }

  // The callback points into this fixture, so a store must not outlive the test body. Lines from
  // successive opens pile up in `log_` until a test clears it.
  std::unique_ptr<Store> openLogged() {
    return Store::open(path(), [this](const std::string& line) { log_.push_back(line); });
  }

  // A directory iterator promises no order, so the list is sorted before it is compared.
  // Subfolders are not entered.
  std::vector<fs::path> filesIn(const fs::path& folder) const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  std::vector<std::string> log_;
};

// Binary mode keeps each byte as it is. A file that can't be opened reads as an empty string, the
// same as an empty file.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The stream is a temporary that closes at the end of its statement, so
// the bytes are handed over before the caller opens a store on them.
void writeFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

using Expected = std::optional<std::variant<int32_t, std::string>>;

// Checks every accessor agrees on one key, so a wrong type can't hide behind a default.
void expectKey(const Store& store, const std::string& key, const Expected& want) {
  SCOPED_TRACE("key \"" + key + "\"");
  // No expected value means the key must be absent. The getters answer 0 and "" then, which a
  // stored 0 or blank text would give too, so has and typeOf are what tell the cases apart.
  if (!want) {
    EXPECT_FALSE(store.has(key));
    EXPECT_EQ(store.typeOf(key), std::nullopt);
    EXPECT_EQ(store.getInt(key), 0);
    EXPECT_EQ(store.getText(key), "");
  } else if (const auto* number = std::get_if<int32_t>(&*want)) {
    EXPECT_TRUE(store.has(key));
    EXPECT_EQ(store.typeOf(key), Store::Type::Int);
    EXPECT_EQ(store.getInt(key), *number);
    // Reading a key as the other type gives the default, not a conversion: 120 doesn't come back
    // as "120".
    EXPECT_EQ(store.getText(key), "");
  } else {
    EXPECT_TRUE(store.has(key));
    EXPECT_EQ(store.typeOf(key), Store::Type::Text);
    EXPECT_EQ(store.getText(key), std::get<std::string>(*want));
    EXPECT_EQ(store.getInt(key), 0);
  }
}

void apply(Store& store, const std::string& key, const std::variant<int32_t, std::string>& value) {
  if (const auto* number = std::get_if<int32_t>(&value))
    store.setInt(key, *number);
  else
    store.setText(key, std::get<std::string>(value));
}

// One step to replay. Order matters in a list of these, since a key may occur twice and the later
// write wins.
struct Write {
  std::string key;
  std::variant<int32_t, std::string> value;
};

TEST_F(StoreTest, ValuesSurviveReopenAndUnsavedOnesDoNot) {
  // Pasted into an SQL string, this key would close the quote and drop the table. It comes back as
  // an ordinary key only if it is handled as data.
  const std::string sneaky = "x'); DROP TABLE settings; --";
  const std::vector<Write> saved = {
      {"coins", 120},
      {"name", std::string("Pip")},
      {"lowest", INT32_MIN},
      {"highest", INT32_MAX},
      {"blank", std::string("")},
      {"motto", std::string("żółw 🐢 \"quoted\"\n")},
      {"nul", std::string("a\0b", 3)},
      {sneaky, std::string("still a key")},
      {"flip", std::string("was text")},
      {"flip", 7},  // same key, other type: replaces
      {"flop", 3},
      {"flop", std::string("now text")},
  };
  // One new value of the same type, one new key and one change of type, so each kind of unsaved
  // write is shown to vanish: "coins" must reopen as 120, not 999.
  const std::vector<Write> unsaved = {{"coins", 999}, {"ghost", 1}, {"name", 5}};
  const std::vector<std::pair<std::string, Expected>> afterReopen = {
      {"coins", 120},
      {"name", std::string("Pip")},
      {"lowest", INT32_MIN},
      {"highest", INT32_MAX},
      {"blank", std::string("")},
      {"motto", std::string("żółw 🐢 \"quoted\"\n")},
      {"nul", std::string("a\0b", 3)},
      {sneaky, std::string("still a key")},
      {"flip", 7},
      {"flop", std::string("now text")},
      {"ghost", std::nullopt},
      {"never-set", std::nullopt},
  };

  {
    auto store = openLogged();
    ASSERT_EQ(store->file(), path());
    for (const auto& w : saved) {
      apply(*store, w.key, w.value);
      expectKey(*store, w.key, w.value);  // visible before any save
    }
    ASSERT_TRUE(store->save());
    for (const auto& w : unsaved) apply(*store, w.key, w.value);
    expectKey(*store, "ghost", 1);
  }  // dropped without saving

  auto store = openLogged();
  for (const auto& [key, want] : afterReopen) expectKey(*store, key, want);
  // The streamed front() is evaluated only if the check fails, which is just when the log has a
  // line to show.
  EXPECT_TRUE(log_.empty()) << log_.front();

  // A second session changing the type of a key already on disk.
  store->setText("coins", "spent");
  store->setInt("flop", -4);
  ASSERT_TRUE(store->save());
  // Closes the first store before the second opens. Assigning straight from openLogged() would
  // have both open on the file at once.
  store.reset();
  store = openLogged();
  expectKey(*store, "coins", std::string("spent"));
  expectKey(*store, "flop", -4);
  expectKey(*store, "name", std::string("Pip"));
}

TEST_F(StoreTest, ToJsonListsKeysSortedWithTheirTypes) {
  std::unique_ptr<Store> stores[] = {Store::inMemory(), openLogged()};
  for (auto& store : stores) {
    store->setText("zebra", "stripes");
    store->setInt("apple", 3);
    store->setText("mango", "x");
    // Replaces the text set just above, so "mango" must be listed once, as the number -1.
    store->setInt("mango", -1);
    const auto expected = nlohmann::json::parse(R"({
      "apple": {"type": "int", "value": 3},
      "mango": {"type": "int", "value": -1},
      "zebra": {"type": "text", "value": "stripes"}})");
    EXPECT_EQ(store->toJson(), expected);
    // Comparing the dumps as well pins the text itself, where the order of keys shows.
    EXPECT_EQ(store->toJson().dump(), expected.dump());
    EXPECT_TRUE(store->save());
  }
  EXPECT_EQ(Store::inMemory()->toJson(), nlohmann::json::object());
  EXPECT_TRUE(Store::inMemory()->file().empty());
}

// --- killed mid-save ---------------------------------------------------------

[[noreturn]] void saveUntilKilled(const fs::path& file, int ackFd) {
  auto store = Store::open(file, nullptr);
  // Carries on from the number on disk, as each round of the test reuses the file. A missing
  // counter reads as 0, so the first round starts at 1. The upper bound keeps `i * 2` within 32
  // bits.
  for (int32_t i = store->getInt("counter") + 1; i < INT32_MAX / 2; ++i) {
    // All three values follow from `i`, so a save that landed only in part would show as values
    // that disagree.
    store->setInt("counter", i);
    store->setText("text", "v" + std::to_string(i));
    store->setInt("score", i * 2);
    // _exit skips the exit handlers and stream flushes inherited from the test runner. The codes 2
    // and 3 tell a failed save from a failed pipe write in the parent's status message.
    if (!store->save()) _exit(2);
    // Sent only after save() returned true, so a number in the pipe is a promise that this save is
    // on disk.
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(3);
  }
  _exit(0);
}

// Reads acknowledgements until `atLeast` arrived or the child is gone; returns the last one.
int32_t readAcks(int fd, int atLeast) {
  // Stays -1 if no whole number arrives. A negative `atLeast` means read until the pipe ends.
  int32_t last = -1;
  for (int count = 0; atLeast < 0 || count < atLeast; ++count) {
    int32_t value;
    size_t got = 0;
    // A read may deliver fewer bytes than asked for, so the pieces are gathered until the number
    // is complete.
    while (got < sizeof value) {
      const ssize_t n = read(fd, reinterpret_cast<char*>(&value) + got, sizeof value - got);
      // Zero means every write end is closed. A number received only in part is dropped.
      if (n <= 0) return last;
      got += static_cast<size_t>(n);
    }
    last = value;
  }
  return last;
}

TEST_F(StoreTest, KilledWhileSavingKeepsEveryAcknowledgedSaveWhole) {
  // The rounds share one file, so each later round starts on a store whose last writer was killed.
  for (const int killAfter : {200, 350, 500}) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " acknowledged saves");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      saveUntilKilled(path(), pipeFds[1]);
    }
    // The parent must drop its own copy of the write end, or the read-to-the-end below would wait
    // forever.
    close(pipeFds[1]);
    const int32_t seen = readAcks(pipeFds[0], killAfter);
    // SIGKILL can't be caught, so the child gets no chance to tidy up. It went on saving while the
    // parent read, so the kill may land anywhere in a save.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting first makes sure the child is gone, so the pipe can end and no other process has the
    // store open.
    waitpid(child, &status, 0);
    const int32_t drained = readAcks(pipeFds[0], -1);  // acks written just before the kill
    close(pipeFds[0]);
    const int32_t lastAck = drained >= 0 ? drained : seen;
    // False if the child left through _exit, which would mean a save or a pipe write failed before
    // the kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself, status " << status;
    ASSERT_GT(lastAck, 0);

    auto store = openLogged();
    EXPECT_TRUE(log_.empty()) << log_.front();
    EXPECT_EQ(store->file(), path());
    const int32_t counter = store->getInt("counter");
    // If the last acknowledgement was 200, the file must hold 200, or 201 when the kill fell
    // between the commit and the pipe write.
    EXPECT_GE(counter, lastAck);
    EXPECT_LE(counter, lastAck + 1);  // at most the one save committed but not yet acknowledged
    EXPECT_EQ(store->getText("text"), "v" + std::to_string(counter));
    EXPECT_EQ(store->getInt("score"), counter * 2);
  }
  for (const auto& file : filesIn(path().parent_path()))
    EXPECT_EQ(file.filename().string().find(".corrupt-"), std::string::npos) << file;
}

// --- files that are not a store ---------------------------------------------

// "settings.db.corrupt-YYYYmmdd-HHMMSS" with an optional "-N".
bool isAsideName(const std::string& name) {
  const std::string prefix = "settings.db.corrupt-";
  // Searching backwards from position 0 can match only at the start, so this is a "starts with"
  // test.
  if (name.rfind(prefix, 0) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  auto digits = [&](size_t from, size_t count) {
    return rest.size() >= from + count && std::all_of(rest.begin() + from, rest.begin() + from + count, ::isdigit);
  };
  // Eight digits, a dash at index 8 and six digits from index 9 make 15 characters. The digits
  // check comes first and proves the text long enough for `rest[8]` to be read.
  if (!digits(0, 8) || rest[8] != '-' || !digits(9, 6)) return false;
  if (rest.size() == 15) return true;
  // Needs more than 16 characters, so a trailing dash with no number after it is refused.
  return rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16);
}

std::string garbage(size_t size) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(rng());
  return bytes;
}

int rootPageOf(const fs::path& file, const std::string& object) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, object.c_str(), -1, SQLITE_TRANSIENT);
  // SQLite numbers pages from 1, so 0 is free to mean that no such object was found.
  const int page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
  // The statement must be finalized first, since sqlite3_close refuses to close a connection that
  // still has one.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return page;
}

// A real store with one B-tree page overwritten, as a bad sector would. The
// index case still reads back fine row by row; only an integrity check sees it.
std::string damagedStore(const fs::path& scratch, const std::string& object) {
  {
    auto store = Store::open(scratch, nullptr);
    // 400 texts of 100 bytes come to 40,000 bytes, so the data spreads over many pages. The inner
    // scope closes the store before its file is read.
    for (int i = 0; i < 400; ++i) store->setText("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    store->save();
  }
  const int page = rootPageOf(scratch, object);
  std::string bytes = readFile(scratch);
  const size_t pageSize = 4096;
  // Refuses 0, for an object not found, and page 1, which holds the file header. The empty result
  // is caught by the caller's check that each case has bytes.
  if (page < 2 || bytes.size() < page * pageSize) return {};
  // Pages count from 1 and offsets from 0, so page 3 covers bytes 8192 to 12287.
  std::fill_n(bytes.begin() + (page - 1) * pageSize, pageSize, static_cast<char>(0xA5));
  return bytes;
}

// A real SQLite file, but not one this game wrote.
std::string foreignDatabase(const fs::path& scratch, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  // Closed before the file is read back, so the copy is taken from a finished database.
  sqlite3_close(db);
  return readFile(scratch);
}

TEST_F(StoreTest, AWholeNumberBeyondThirtyTwoBitsIsReadAsTheNearestOneAndLogged) {
  {
    auto store = openLogged();
    for (const char* key : {"big", "small", "fine"}) store->setInt(key, 1);
    ASSERT_TRUE(store->save());
  }
  sqlite3* db = nullptr;
  // Edited through SQLite itself because setInt takes 32 bits and could not write such numbers.
  ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "UPDATE settings SET ival = 1099511627776 WHERE key = 'big';"
                         "UPDATE settings SET ival = -1099511627777 WHERE key = 'small';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  log_.clear();

  auto store = openLogged();
  EXPECT_EQ(store->getInt("big"), INT32_MAX) << "not its low 32 bits, which are 0";
  // The low 32 bits of -1099511627777 are all ones, so plain truncation would give -1 here.
  EXPECT_EQ(store->getInt("small"), INT32_MIN);
  EXPECT_EQ(store->getInt("fine"), 1);
  // One line for each number that had to be pulled into range; "fine" adds none.
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[0].find("\"big\" holds 1099511627776, beyond a 32-bit whole number; read as 2147483647"),
            std::string::npos)
      << log_[0];
  EXPECT_TRUE(fs::exists(path())) << "a readable store stays where it is";
}

TEST_F(StoreTest, CountersStopAtTheEndsOfTheirRange) {
  struct Case {
    int32_t start, add, want;
  };
  auto store = Store::inMemory();
  // INT32_MAX - 1 plus 5 would be 2147483651 and must stop at 2147483647. The first and last cases
  // stay in range and must add up as usual.
  for (const Case& c : {Case{5, 1, 6}, Case{INT32_MAX, 1, INT32_MAX}, Case{INT32_MAX - 1, 5, INT32_MAX},
                        Case{INT32_MIN, -1, INT32_MIN}, Case{-3, 3, 0}}) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.add);
    store->setInt("counter", c.start);
    EXPECT_EQ(store->addInt("counter", c.add), c.want);
    EXPECT_EQ(store->getInt("counter"), c.want);
    // The static function must follow the same rule as addInt on a stored value.
    EXPECT_EQ(Store::saturatedAdd(c.start, c.add), c.want);
  }
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    std::string name;
    std::string bytes;
    bool withWal;  // where the file isn't SQLite at all, its stale -wal must travel with it
  };
  // The explicit length 16 keeps the zero byte that ends the SQLite header; without it the string
  // would stop one byte short. The scratch databases lie directly in `dir_`, outside the "save"
  // folder that is wiped for each case.
  const std::vector<Case> cases = {
      {"random bytes", garbage(8192), true},
      {"text file", "coins=120\nname=Pip\n", true},
      {"sqlite header then noise", std::string("SQLite format 3\0", 16) + garbage(4080), false},
      {"damaged table page", damagedStore(dir_ / "table.db", "settings"), false},
      {"damaged index page", damagedStore(dir_ / "index.db", "sqlite_autoindex_settings_1"), false},
      {"unknown row type",
       foreignDatabase(dir_ / "rows.db",
                       "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
                       "ival INTEGER, tval TEXT); INSERT INTO settings VALUES('a', 9, 1, 'x')"),
       false},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // damagedStore returns nothing when it can't place the damage. An empty file would count as a
    // new store, so the case must stop here.
    ASSERT_FALSE(c.bytes.empty());
    // Starts from no folder at all, so any aside file counted below belongs to this case.
    fs::remove_all(path().parent_path());
    log_.clear();
    writeFile(path(), c.bytes);
    const std::string wal = "stale wal of " + c.name;
    if (c.withWal) writeFile(path().string() + "-wal", wal);

    auto store = openLogged();
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(store->file(), path());
    EXPECT_EQ(store->toJson(), nlohmann::json::object());

    std::vector<fs::path> asides;
    for (const auto& f : filesIn(path().parent_path()))
      if (isAsideName(f.filename().string())) asides.push_back(f);
    ASSERT_EQ(asides.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps kilobytes of binary out of the failure message.
    EXPECT_TRUE(readFile(asides[0]) == c.bytes) << "the aside file differs from what was there";
    if (c.withWal) {
      EXPECT_EQ(readFile(asides[0].string() + "-wal"), wal);
    }
    EXPECT_NE(log_[0].find(path().string()), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(asides[0].string()), std::string::npos) << log_[0];

    store->setInt("coins", 5);
    ASSERT_TRUE(store->save());
    store.reset();
    store = openLogged();
    // Still the one line from the move: the second open must find the replacement a sound store
    // and have nothing to report.
    EXPECT_EQ(log_.size(), 1u) << log_.back();
    expectKey(*store, "coins", 5);
  }
}

TEST_F(StoreTest, RepeatedCorruptionNeverOverwritesAnEarlierAsideFile) {
  // Usually lands in the same second, which forces the -N suffix.
  const std::vector<std::string> contents = {"first garbage", "second garbage", "third garbage"};
  for (const auto& bytes : contents) {
    writeFile(path(), bytes);
    // The returned store is dropped at once, so it is closed before the next round overwrites its
    // file with new garbage.
    openLogged();
  }
  ASSERT_EQ(log_.size(), contents.size());
  // A multiset ignores which aside file holds which text but still counts them, so a lost or
  // overwritten one shows.
  std::multiset<std::string> found;
  for (const auto& f : filesIn(path().parent_path()))
    if (f.filename().string().find(".corrupt-") != std::string::npos &&
        f.filename().string().find("-wal") == std::string::npos &&
        f.filename().string().find("-shm") == std::string::npos)
      found.insert(readFile(f));
  EXPECT_EQ(found, std::multiset<std::string>(contents.begin(), contents.end()));
}

TEST_F(StoreTest, EmptyFileIsJustANewStore) {
  // SQLite takes a file of zero bytes for an empty database, so this must not be treated as
  // damage.
  writeFile(path(), "");
  auto store = openLogged();
  EXPECT_TRUE(log_.empty()) << log_.front();
  EXPECT_EQ(store->toJson(), nlohmann::json::object());
  store->setText("name", "Pip");
  ASSERT_TRUE(store->save());
  store.reset();
  EXPECT_EQ(openLogged()->getText("name"), "Pip");
  EXPECT_EQ(filesIn(path().parent_path()), std::vector<fs::path>{path()});  // nothing moved aside
}

// --- the disk says no ----------------------------------------------------------

TEST_F(StoreTest, FolderThatCannotExistFallsBackToMemory) {
  // A plain file where a parent folder belongs makes creating the folder fail, whatever the user's
  // rights.
  writeFile(dir_ / "blocker", "a file where the folder should be");
  const fs::path file = dir_ / "blocker" / "save" / "settings.db";
  auto store = Store::open(file, [this](const std::string& line) { log_.push_back(line); });

  ASSERT_NE(store, nullptr);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find(file.string()), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find("memory"), std::string::npos) << log_[0];
  // An empty path is how a caller can tell that the store lives in memory only. save() below still
  // returns true, so its result doesn't reveal it.
  EXPECT_TRUE(store->file().empty());
  store->setInt("coins", 3);
  EXPECT_EQ(store->getInt("coins"), 3);
  EXPECT_TRUE(store->save());
  EXPECT_EQ(readFile(dir_ / "blocker"), "a file where the folder should be");
}

// What the child saw, sent back whole so the parent can assert on each step.
struct DiskFullReport {
  // Plain flags without pointers can cross the pipe as raw bytes between two copies of one
  // program. They start false, so a step that never ran counts as failed.
  bool opened = false;
  bool failedSaveReturnedFalse = false;
  bool failureLogged = false;
  bool valueStillReadable = false;
  bool retrySucceeded = false;
};

// A file-size limit binds root too, so it stands in for a full disk. Done in a
// child so the limit can't touch the test runner's own output.
[[noreturn]] void saveOnFullDisk(const fs::path& file, const std::string& big, int reportFd) {
  DiskFullReport report;
  std::vector<std::string> log;
  auto store = Store::open(file, [&](const std::string& line) { log.push_back(line); });
  // Checks the path as well as the log, since a store that fell back to memory would never meet
  // the limit.
  report.opened = log.empty() && !store->file().empty();
  // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error that save() can report.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit original{};
  getrlimit(RLIMIT_FSIZE, &original);
  rlimit tight = original;
  // Only the soft limit is lowered, because a process may raise that again up to the hard one, as
  // the retry below needs.
  tight.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &tight);

  store->setInt("coins", 42);
  store->setText("big", big);
  report.failedSaveReturnedFalse = !store->save();
  store->setInt("coins", 43);
  // A second failure in a row, so the check for a single log line below also shows that repeated
  // failures are logged once.
  report.failedSaveReturnedFalse = report.failedSaveReturnedFalse && !store->save();
  store->setInt("coins", 42);
  report.failureLogged = log.size() == 1 && log[0].find("save failed") != std::string::npos &&
                         log[0].find(file.string()) != std::string::npos;
  report.valueStillReadable = store->getText("big") == big && store->getInt("coins") == 42;

  setrlimit(RLIMIT_FSIZE, &original);
  // Nothing is set again before this save, so it can succeed in full only if the failed ones left
  // "big" pending.
  report.retrySucceeded = store->save();
  (void)!write(reportFd, &report, sizeof report);
  _exit(0);
}

TEST_F(StoreTest, FailedSaveKeepsChangesForTheNextSave) {
  // 1 << 20 is 1,048,576 bytes, sixteen times the child's limit of 65,536.
  const std::string big(1 << 20, 'w');
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    saveOnFullDisk(path(), big, pipeFds[1]);
  }
  close(pipeFds[1]);
  DiskFullReport report;
  // Such a small write reaches a pipe in one piece, so one read gets the whole report, or 0 bytes
  // if the child died before sending it.
  const ssize_t got = read(pipeFds[0], &report, sizeof report);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);

  ASSERT_EQ(got, static_cast<ssize_t>(sizeof report)) << "child status " << status;
  EXPECT_TRUE(report.opened);
  EXPECT_TRUE(report.failedSaveReturnedFalse);
  EXPECT_TRUE(report.failureLogged);
  EXPECT_TRUE(report.valueStillReadable);
  EXPECT_TRUE(report.retrySucceeded);

  // The child judged only its own memory and return values. Reopening here proves that the retry
  // reached the disk.
  auto store = openLogged();
  EXPECT_TRUE(log_.empty()) << log_.front();
  EXPECT_EQ(store->getInt("coins"), 42);
  EXPECT_EQ(store->getText("big"), big);
}

}  // namespace

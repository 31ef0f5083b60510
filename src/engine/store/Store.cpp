/*
 * Holds settings in a map that answers the reads, and writes the changed keys to SQLite in one
 * transaction on save(). Opening tries the full read-write path first; the kind of failure then
 * picks a fresh file, a read-only view or memory alone, so an unusable file still yields a Store.
 * Setters update values_ and mark the key in dirty_, which is emptied only after a commit or when
 * there is no file to write to. The access mode decides what save() does, and db_ is set only in
 * Saving mode.
 */
#include "engine/store/Store.h"

#include <nlohmann/json.hpp>

#include "engine/store/StoreFile.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

fs::path asideName(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = file.string() + ".corrupt-" + stamp;
  fs::path aside = base;
  std::error_code ec;
  // The stamp counts whole seconds, so a second move within one gets "-1", then "-2". Without this
  // the rename could replace an earlier aside copy.
  for (int n = 1; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  return aside;
}

// The side files travel with the main file: a stale WAL left behind would be
// replayed into the fresh store, and the aside copy needs it to be readable.
void moveAside(const fs::path& file, const fs::path& aside) {
  // This rename throws, for startOver to catch. Going first, it leaves the side files next to the
  // main file when that can't be moved.
  fs::rename(file, aside);
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    const fs::path from = file.string() + side;
    std::error_code ec;
    if (fs::exists(from, ec)) fs::rename(from, aside.string() + side, ec);
  }
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string foreignLine(const fs::path& file, const std::string& reason, const std::string& done) {
  return "settings store " + quoted(file) + " is another program's SQLite database (" + reason + "); " + done;
}

}  // namespace

// The connection and the statements a save reuses. Members are destroyed in reverse order, so the
// statements go before conn, as SQLite wants them finalized before their connection closes.
struct Store::Db {
  storefile::DbPtr conn;
  storefile::StmtPtr begin, upsert, commit, rollback;

  // Preparing the upsert needs the settings table to exist already. BEGIN IMMEDIATE asks for the
  // write lock at once, so a locked database fails at the start of a save, not midway.
  explicit Db(storefile::DbPtr c)
      : conn(std::move(c)),
        begin(storefile::prepare(conn.get(), "BEGIN IMMEDIATE")),
        upsert(storefile::prepare(conn.get(), "INSERT OR REPLACE INTO settings(key, type, ival, tval) VALUES(?1, ?2, ?3, ?4)")),
        commit(storefile::prepare(conn.get(), "COMMIT")),
        rollback(storefile::prepare(conn.get(), "ROLLBACK")) {}

  void write(const std::string& key, const Value& value) {
    sqlite3_stmt* stmt = upsert.get();
    // SQLITE_STATIC means SQLite takes no copy: key and value must stay unchanged until run has
    // stepped the statement, which happens within this call.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* number = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(stmt, 2, storefile::kIntRow);
      sqlite3_bind_int(stmt, 3, *number);
    } else {
      const auto& text = std::get<std::string>(value);
      sqlite3_bind_int(stmt, 2, storefile::kTextRow);
      sqlite3_bind_text(stmt, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    storefile::run(conn.get(), stmt, "writing a setting");
  }

  void abandon() {
    // Autocommit is off only inside a transaction. If BEGIN itself failed, or SQLite has already
    // rolled back, there is nothing to undo.
    if (!sqlite3_get_autocommit(conn.get())) {
      sqlite3_step(rollback.get());
      sqlite3_reset(rollback.get());
    }
  }
};

Store::Store(fs::path file, std::unique_ptr<Db> db, Values values, LogFn log, Access access)
    : file_(std::move(file)), db_(std::move(db)), values_(std::move(values)), log_(std::move(log)), access_(access) {
  // An empty std::function throws when called, so a no-op stands in and log_ can be used without a
  // test.
  if (!log_) log_ = [](const std::string&) {};
}

Store::~Store() = default;

std::unique_ptr<Store> Store::inMemory() {
  return std::unique_ptr<Store>(new Store({}, nullptr, {}, nullptr, Access::MemoryOnly));
}

std::unique_ptr<Store> Store::fromDisk(const fs::path& file, const LogFn& log) {
  storefile::checkHeader(file);
  storefile::DbPtr conn = storefile::connect(file);
  std::vector<std::string> notes;
  Values values = storefile::readFrom(conn.get(), notes);
  storefile::adopt(conn.get());
  storefile::configureJournal(conn.get());
  // Must come before Db is built, whose upsert can't be prepared against a missing table.
  storefile::createTable(conn.get());
  auto db = std::make_unique<Db>(std::move(conn));
  // Logged only once every step has passed. If one throws, these notes are dropped and
  // readOnlyAfter gathers its own, so none is told twice.
  for (const std::string& note : notes) log(file.string() + ": " + note);
  return std::unique_ptr<Store>(new Store(file, std::move(db), std::move(values), log, Access::Saving));
}

// The player's progress is worth more than the saves: play on with what the file holds.
std::unique_ptr<Store> Store::readOnlyAfter(const fs::path& file, const std::string& reason, const LogFn& log) {
  std::vector<std::string> notes;
  Values values;
  try {
    // Reads afresh, since whatever fromDisk had read was lost with its exception.
    values = storefile::readWithoutWriting(file, notes);
  } catch (const storefile::SqlFailure& unread) {
    if (unread.fault == storefile::Fault::Foreign) return besideForeign(file, unread.what(), log);
    auto store = memoryOnly(file, reason + "; reading it failed too: " + unread.what(), log);
    // Lets a caller tell these empty values from a store that really is empty.
    store->unreadable_ = true;
    return store;
  }
  for (const std::string& note : notes) log(file.string() + ": " + note);
  log("settings store " + quoted(file) + " cannot be written (" + reason +
      "); playing on with the settings it holds, nothing will be saved");
  return std::unique_ptr<Store>(new Store(file, nullptr, std::move(values), log, Access::ReadOnly));
}

std::unique_ptr<Store> Store::memoryOnly(const fs::path& file, const std::string& reason, const LogFn& log) {
  log("settings store " + quoted(file) + " is unusable (" + reason +
      "); keeping settings in memory only, nothing will be saved");
  // Passes an empty path, so file() doesn't name a file the values have no tie to. Callers that
  // know a file's contents went unread set unreadable_ themselves.
  return std::unique_ptr<Store>(new Store({}, nullptr, {}, log, Access::MemoryOnly));
}

// Neither adopted nor moved aside: the file is sound, and its owner still needs it where it is.
std::unique_ptr<Store> Store::besideForeign(const fs::path& file, const std::string& reason, const LogFn& log) {
  log(foreignLine(file, reason, "left it untouched, keeping settings in memory only, nothing will be saved"));
  auto store = std::unique_ptr<Store>(new Store({}, nullptr, {}, log, Access::MemoryOnly));
  store->unreadable_ = true;
  return store;
}

// The unreadable file is kept, not deleted: the player's progress may still be
// recoverable from it by hand.
std::unique_ptr<Store> Store::startOver(const fs::path& file, const std::string& reason, const LogFn& log) {
  fs::path aside;
  try {
    aside = asideName(file);
    moveAside(file, aside);
  } catch (const fs::filesystem_error& e) {
    auto store = memoryOnly(file, reason + "; cannot move it aside: " + e.code().message(), log);
    store->unreadable_ = true;
    return store;
  }
  log("settings store " + quoted(file) + " was unreadable (" + reason + "); moved it to " + quoted(aside) +
      " and started a fresh store");
  try {
    // Tried once more only: a second SqlFailure ends in memory, not in another startOver, so this
    // can't loop.
    return fromDisk(file, log);
  } catch (const storefile::SqlFailure& again) {
    return memoryOnly(file, again.what(), log);
  }
}

std::unique_ptr<Store> Store::open(const fs::path& file, LogFn log) {
  if (!log) log = [](const std::string&) {};
  std::error_code ec;
  // A folder that already exists is no error, and a bare file name has no parent to create.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) return memoryOnly(file, "cannot create its folder: " + ec.message(), log);
  try {
    return fromDisk(file, log);
  } catch (const storefile::SqlFailure& bad) {
    switch (bad.fault) {
      case storefile::Fault::Corrupt: return startOver(file, bad.what(), log);
      case storefile::Fault::Foreign: return besideForeign(file, bad.what(), log);
      // A disk fault doesn't condemn the contents, so the file stays in place and is read without
      // writing.
      case storefile::Fault::Disk: break;
    }
    return readOnlyAfter(file, bad.what(), log);
  }
}

std::unique_ptr<Store> Store::openReadOnly(const fs::path& file, LogFn log) {
  if (!log) log = [](const std::string&) {};
  std::vector<std::string> notes;
  try {
    Values values = storefile::readWithoutWriting(file, notes);
    for (const std::string& note : notes) log(file.string() + ": " + note);
    return std::unique_ptr<Store>(new Store(file, nullptr, std::move(values), log, Access::ReadOnly));
  } catch (const storefile::SqlFailure& unread) {
    log(unread.fault == storefile::Fault::Foreign ? foreignLine(file, unread.what(), "left it untouched")
                                       : "settings store " + quoted(file) + " cannot be read (" + unread.what() +
                                             "); left it as it is");
    // Stays ReadOnly rather than MemoryOnly, so save() reports false once something is set instead
    // of claiming success.
    auto store = std::unique_ptr<Store>(new Store(file, nullptr, {}, log, Access::ReadOnly));
    store->unreadable_ = true;
    return store;
  }
}

int32_t Store::saturatedAdd(int32_t a, int32_t b) {
  // The sum is made in 64 bits, where it can't overflow: 2147483647 + 1 gives 2147483648, clamped
  // back to 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t Store::addInt(const std::string& key, int32_t delta) {
  // A missing or text value counts as 0, so adding 5 to it stores the integer 5 and replaces any
  // text.
  const int32_t value = saturatedAdd(getInt(key), delta);
  setInt(key, value);
  return value;
}

int32_t Store::getInt(const std::string& key) const {
  const auto it = values_.find(key);
  const auto* number = it == values_.end() ? nullptr : std::get_if<int32_t>(&it->second);
  return number ? *number : 0;
}

std::string Store::getText(const std::string& key) const {
  const auto it = values_.find(key);
  const auto* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return text ? *text : std::string();
}

void Store::setInt(const std::string& key, int32_t value) { set(key, value); }
void Store::setText(const std::string& key, std::string value) { set(key, std::move(value)); }

void Store::set(const std::string& key, Value value) {
  // Assigning may change the key's type as well as its value. A key set several times between
  // saves is written once, with its last value.
  values_.insert_or_assign(key, std::move(value));
  dirty_.insert(key);
}

bool Store::has(const std::string& key) const { return values_.contains(key); }

std::optional<Store::Type> Store::typeOf(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Relies on Type and Value listing their kinds in the same order: index 0 is Int, 1 is Text.
  // Reorder both or neither.
  return static_cast<Type>(it->second.index());
}

void Store::writePending() {
  sqlite3* conn = db_->conn.get();
  storefile::run(conn, db_->begin.get(), "starting the save");
  // No key is ever removed from values_, so at() finds each dirty one. A throw here leaves the
  // transaction open for save() to abandon.
  for (const std::string& key : dirty_) db_->write(key, values_.at(key));
  storefile::run(conn, db_->commit.get(), "committing the save");
}

bool Store::save() {
  if (access_ == Access::MemoryOnly) dirty_.clear();  // nowhere to write, so nothing is ever pending
  if (dirty_.empty()) return true;
  // Must return before writePending, which uses db_, null in this mode.
  if (access_ == Access::ReadOnly) return false;
  try {
    writePending();
    // Cleared only after the commit: if the second of three keys fails, the first is rolled back
    // and all three stay pending.
    dirty_.clear();
    saveFailing_ = false;
    return true;
  } catch (const std::exception& e) {
    // Without this a transaction left open would make the next BEGIN fail, and with it each retry.
    db_->abandon();
    // A full disk fails every save until space is freed: one line says it.
    if (!saveFailing_)
      log_("settings store " + quoted(file_) + ": save failed, will retry on each save (" + e.what() + ")");
    saveFailing_ = true;
    return false;
  }
}

// Built from values_, so it includes changes not yet saved.
nlohmann::json Store::toJson() const {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* number = std::get_if<int32_t>(&value))
      out[key] = {{"type", "int"}, {"value", *number}};
    else
      out[key] = {{"type", "text"}, {"value", std::get<std::string>(value)}};
  }
  return out;
}

const fs::path& Store::file() const { return file_; }
bool Store::readOnly() const { return access_ == Access::ReadOnly; }
bool Store::unreadable() const { return unreadable_; }

}  // namespace engine

#include "engine/store/Store.h"

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Stored in the type column; never renumber, old files depend on it.
constexpr int kIntRow = 0;
constexpr int kTextRow = 1;
// Long enough to ride out a second instance's save, short enough not to hang start-up.
constexpr int kBusyTimeoutMs = 2000;

// What stands between us and the stored values.
enum class Fault {
  Disk,     // the disk or the permissions refuse us; the file itself may be fine
  Corrupt,  // the file is not a readable store
  Foreign,  // a sound SQLite file that another program made: never ours to change
};

// Internal only: open() and save() turn it into a log line, never let it escape.
struct SqlFailure : std::runtime_error {
  SqlFailure(const std::string& what, Fault fault) : std::runtime_error(what), fault(fault) {}
  Fault fault;
};

using StoredValues = std::map<std::string, std::variant<int32_t, std::string>, std::less<>>;

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalize {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

bool meansCorrupt(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& doing) {
  throw SqlFailure(doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)),
                   meansCorrupt(rc) ? Fault::Corrupt : Fault::Disk);
}

StmtPtr prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) fail(db, rc, std::string("preparing \"") + sql + "\"");
  return StmtPtr(stmt);
}

// Steps a statement that returns no rows and leaves it ready to run again.
void run(sqlite3* db, sqlite3_stmt* stmt, const char* doing) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc != SQLITE_DONE) fail(db, rc, doing);
}

// First column of the first row, for PRAGMAs that answer with one word.
std::string queryWord(sqlite3* db, const char* sql) {
  StmtPtr stmt = prepare(db, sql);
  const int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) fail(db, rc, std::string("running \"") + sql + "\"");
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
  return text ? text : "";
}

// Checked before SQLite sees the file: on close SQLite deletes a -wal it could
// not use, and a stranger's file should go aside with its side files intact.
void checkHeader(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminator
  std::ifstream in(file, std::ios::binary);
  if (!in) return;  // missing: a new store; unreadable: connect() says why
  char head[sizeof kMagic] = {};
  in.read(head, sizeof head);
  if (in.gcount() == 0) return;  // an empty file is a new store too
  if (in.gcount() != sizeof head || !std::equal(head, head + sizeof head, kMagic))
    throw SqlFailure("not an SQLite database", Fault::Corrupt);
}

DbPtr connectWith(const std::string& name, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) fail(db.get(), rc, "opening");
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

// Until the file is known to be ours, closing must not fold another program's
// write-ahead log into its file.
DbPtr connect(const fs::path& file) {
  DbPtr db = connectWith(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // SQLite quietly falls back to read-only; every later save would then fail.
  if (sqlite3_db_readonly(db.get(), "main") == 1) throw SqlFailure("the file is read-only", Fault::Disk);
  return db;
}

void adopt(sqlite3* db) { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); }

// A path as the file name of an SQLite URI, where '?', '#' and '%' mean something.
std::string uriPath(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  std::string out;
  for (const unsigned char c : (ec ? file : absolute).string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// An immutable file is read as it stands: SQLite then neither locks it nor looks
// for, or leaves behind, a -wal and -shm beside it.
DbPtr connectReadOnly(const fs::path& file, bool immutable) {
  const std::string uri = "file:" + uriPath(file) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
  return connectWith(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

void checkIntegrity(sqlite3* db) {
  const std::string verdict = queryWord(db, "PRAGMA quick_check");
  if (verdict != "ok") throw SqlFailure("integrity check failed: " + verdict, Fault::Corrupt);
}

// WAL + NORMAL: a killed game never loses a committed save, and a save costs
// no fsync (only a power cut can drop the last few saves).
void configureJournal(sqlite3* db) {
  if (queryWord(db, "PRAGMA journal_mode=WAL") != "wal")
    throw SqlFailure("cannot switch to write-ahead logging", Fault::Disk);
  run(db, prepare(db, "PRAGMA synchronous=NORMAL").get(), "setting synchronous mode");
}

std::vector<std::string> firstColumn(sqlite3* db, const char* sql, const char* doing) {
  StmtPtr stmt = prepare(db, sql);
  std::vector<std::string> words;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    words.emplace_back(text ? text : "");
  }
  if (rc != SQLITE_DONE) fail(db, rc, doing);
  return words;
}

std::string nameList(const std::vector<std::string>& names) {
  constexpr size_t kShown = 5;  // enough to recognise the program the file belongs to
  std::string list;
  for (size_t i = 0; i < names.size() && i < kShown; ++i) list += (i ? ", " : "") + names[i];
  return names.size() > kShown ? list + " and " + std::to_string(names.size() - kShown) + " more" : list;
}

// Looked at before anything is written, so another program's file is left as it is.
// Returns whether the table is there at all (an SQLite file with no tables is a new store).
bool checkShape(sqlite3* db) {
  const auto columns =
      firstColumn(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", "reading the table layout");
  if (columns == std::vector<std::string>{"key", "type", "ival", "tval"}) return true;
  if (!columns.empty())
    throw SqlFailure("its table \"settings\" has the columns " + nameList(columns), Fault::Foreign);
  const auto tables = firstColumn(
      db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name", "reading the tables");
  if (!tables.empty()) throw SqlFailure("it holds the tables " + nameList(tables), Fault::Foreign);
  return false;
}

void createTable(sqlite3* db) {
  run(db,
      prepare(db,
              "CREATE TABLE IF NOT EXISTS settings("
              "key TEXT PRIMARY KEY, type INTEGER NOT NULL, ival INTEGER, tval TEXT)")
          .get(),
      "creating the settings table");
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// A whole number beyond 32 bits (written by something else) is read as the nearest 32-bit
// value, never cut to its low bits, and noted for the log.
StoredValues loadAll(sqlite3* db, std::vector<std::string>& notes) {
  StmtPtr rows = prepare(db, "SELECT key, type, ival, tval FROM settings");
  StoredValues values;
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    const int type = sqlite3_column_int(rows.get(), 1);
    if (type == kIntRow) {
      const std::string key = columnText(rows.get(), 0);
      const int64_t stored = sqlite3_column_int64(rows.get(), 2);
      const auto value = static_cast<int32_t>(
          std::clamp<int64_t>(stored, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
      if (value != stored)
        notes.push_back("\"" + key + "\" holds " + std::to_string(stored) + ", beyond a 32-bit whole number; read as " +
                        std::to_string(value));
      values.emplace(key, value);
    } else if (type == kTextRow)
      values.emplace(columnText(rows.get(), 0), columnText(rows.get(), 3));
    else
      throw SqlFailure("a setting has unknown type " + std::to_string(type), Fault::Corrupt);
  }
  if (rc != SQLITE_DONE) fail(db, rc, "reading settings");
  return values;
}

StoredValues readFrom(sqlite3* db, std::vector<std::string>& notes) {
  checkIntegrity(db);
  return checkShape(db) ? loadAll(db, notes) : StoredValues{};
}

bool sideFilesBeside(const fs::path& file) {
  std::error_code ec;
  return fs::exists(file.string() + "-wal", ec) || fs::exists(file.string() + "-journal", ec);
}

// Reads without writing a byte anywhere. Side files are used only where they already
// are: a reader that finds none would leave an empty pair of them behind.
StoredValues readWithoutWriting(const fs::path& file, std::vector<std::string>& notes) {
  std::error_code ec;
  const bool there = fs::exists(file, ec);
  if (ec) throw SqlFailure("cannot look at the file: " + ec.message(), Fault::Disk);
  if (!there || fs::file_size(file, ec) == 0) return {};
  checkHeader(file);
  const bool sideFiles = sideFilesBeside(file);
  if (sideFiles) {
    try {
      return readFrom(connectReadOnly(file, false).get(), notes);
    } catch (const SqlFailure& e) {
      if (e.fault != Fault::Disk) throw;
      // The side files cannot be used from here: the file as last folded in is the best there is.
      notes.clear();
    }
  }
  return readFrom(connectReadOnly(file, true).get(), notes);
}

fs::path asideName(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = file.string() + ".corrupt-" + stamp;
  fs::path aside = base;
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  return aside;
}

// The side files travel with the main file: a stale WAL left behind would be
// replayed into the fresh store, and the aside copy needs it to be readable.
void moveAside(const fs::path& file, const fs::path& aside) {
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

struct Store::Db {
  DbPtr conn;
  StmtPtr begin, upsert, commit, rollback;

  explicit Db(DbPtr c)
      : conn(std::move(c)),
        begin(prepare(conn.get(), "BEGIN IMMEDIATE")),
        upsert(prepare(conn.get(), "INSERT OR REPLACE INTO settings(key, type, ival, tval) VALUES(?1, ?2, ?3, ?4)")),
        commit(prepare(conn.get(), "COMMIT")),
        rollback(prepare(conn.get(), "ROLLBACK")) {}

  void write(const std::string& key, const Value& value) {
    sqlite3_stmt* stmt = upsert.get();
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* number = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(stmt, 2, kIntRow);
      sqlite3_bind_int(stmt, 3, *number);
    } else {
      const auto& text = std::get<std::string>(value);
      sqlite3_bind_int(stmt, 2, kTextRow);
      sqlite3_bind_text(stmt, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    run(conn.get(), stmt, "writing a setting");
  }

  void abandon() {
    if (!sqlite3_get_autocommit(conn.get())) {
      sqlite3_step(rollback.get());
      sqlite3_reset(rollback.get());
    }
  }
};

Store::Store(fs::path file, std::unique_ptr<Db> db, Values values, LogFn log, Access access)
    : file_(std::move(file)), db_(std::move(db)), values_(std::move(values)), log_(std::move(log)), access_(access) {
  if (!log_) log_ = [](const std::string&) {};
}

Store::~Store() = default;

std::unique_ptr<Store> Store::inMemory() {
  return std::unique_ptr<Store>(new Store({}, nullptr, {}, nullptr, Access::MemoryOnly));
}

std::unique_ptr<Store> Store::fromDisk(const fs::path& file, const LogFn& log) {
  checkHeader(file);
  DbPtr conn = connect(file);
  std::vector<std::string> notes;
  Values values = readFrom(conn.get(), notes);
  adopt(conn.get());
  configureJournal(conn.get());
  createTable(conn.get());
  auto db = std::make_unique<Db>(std::move(conn));
  for (const std::string& note : notes) log(file.string() + ": " + note);
  return std::unique_ptr<Store>(new Store(file, std::move(db), std::move(values), log, Access::Saving));
}

// The player's progress is worth more than the saves: play on with what the file holds.
std::unique_ptr<Store> Store::readOnlyAfter(const fs::path& file, const std::string& reason, const LogFn& log) {
  std::vector<std::string> notes;
  Values values;
  try {
    values = readWithoutWriting(file, notes);
  } catch (const SqlFailure& unread) {
    if (unread.fault == Fault::Foreign) return besideForeign(file, unread.what(), log);
    auto store = memoryOnly(file, reason + "; reading it failed too: " + unread.what(), log);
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
    return fromDisk(file, log);
  } catch (const SqlFailure& again) {
    return memoryOnly(file, again.what(), log);
  }
}

std::unique_ptr<Store> Store::open(const fs::path& file, LogFn log) {
  if (!log) log = [](const std::string&) {};
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) return memoryOnly(file, "cannot create its folder: " + ec.message(), log);
  try {
    return fromDisk(file, log);
  } catch (const SqlFailure& bad) {
    switch (bad.fault) {
      case Fault::Corrupt: return startOver(file, bad.what(), log);
      case Fault::Foreign: return besideForeign(file, bad.what(), log);
      case Fault::Disk: break;
    }
    return readOnlyAfter(file, bad.what(), log);
  }
}

std::unique_ptr<Store> Store::openReadOnly(const fs::path& file, LogFn log) {
  if (!log) log = [](const std::string&) {};
  std::vector<std::string> notes;
  try {
    Values values = readWithoutWriting(file, notes);
    for (const std::string& note : notes) log(file.string() + ": " + note);
    return std::unique_ptr<Store>(new Store(file, nullptr, std::move(values), log, Access::ReadOnly));
  } catch (const SqlFailure& unread) {
    log(unread.fault == Fault::Foreign ? foreignLine(file, unread.what(), "left it untouched")
                                       : "settings store " + quoted(file) + " cannot be read (" + unread.what() +
                                             "); left it as it is");
    auto store = std::unique_ptr<Store>(new Store(file, nullptr, {}, log, Access::ReadOnly));
    store->unreadable_ = true;
    return store;
  }
}

int32_t Store::saturatedAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t Store::addInt(const std::string& key, int32_t delta) {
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
  values_.insert_or_assign(key, std::move(value));
  dirty_.insert(key);
}

bool Store::has(const std::string& key) const { return values_.contains(key); }

std::optional<Store::Type> Store::typeOf(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return static_cast<Type>(it->second.index());
}

void Store::writePending() {
  sqlite3* conn = db_->conn.get();
  run(conn, db_->begin.get(), "starting the save");
  for (const std::string& key : dirty_) db_->write(key, values_.at(key));
  run(conn, db_->commit.get(), "committing the save");
}

bool Store::save() {
  if (access_ == Access::MemoryOnly) dirty_.clear();  // nowhere to write, so nothing is ever pending
  if (dirty_.empty()) return true;
  if (access_ == Access::ReadOnly) return false;
  try {
    writePending();
    dirty_.clear();
    saveFailing_ = false;
    return true;
  } catch (const std::exception& e) {
    db_->abandon();
    // A full disk fails every save until space is freed: one line says it.
    if (!saveFailing_)
      log_("settings store " + quoted(file_) + ": save failed, will retry on each save (" + e.what() + ")");
    saveFailing_ = true;
    return false;
  }
}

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

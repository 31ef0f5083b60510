#include "engine/store/StoreFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>

namespace engine::storefile {
namespace fs = std::filesystem;

// Long enough to ride out a second instance's save, short enough not to hang start-up.
constexpr int kBusyTimeoutMs = 2000;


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

}  // namespace engine::storefile

#pragma once
// The settings file as SQLite sees it: opening, checking and reading it. Internal to the store.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine::storefile {

// Stored in the type column; never renumber, old files depend on it.
constexpr int kIntRow = 0;
constexpr int kTextRow = 1;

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

StmtPtr prepare(sqlite3* db, const char* sql);
// Steps a statement that returns no rows and leaves it ready to run again.
void run(sqlite3* db, sqlite3_stmt* stmt, const char* doing);

// Throws Corrupt before SQLite sees a file that is not SQLite at all: on close SQLite
// deletes a -wal it could not use, and a stranger's file should go aside with its side files.
void checkHeader(const std::filesystem::path& file);
// Read-write, creating the file; Disk when the file can only be read.
DbPtr connect(const std::filesystem::path& file);
// Once the file is known to be ours, closing folds the write-ahead log into it again.
void adopt(sqlite3* db);
void configureJournal(sqlite3* db);
void createTable(sqlite3* db);
// Every setting, after checking the file is whole and ours; notes say what was mended.
StoredValues readFrom(sqlite3* db, std::vector<std::string>& notes);
// The same without writing a byte anywhere: no side files made, nothing locked for long.
StoredValues readWithoutWriting(const std::filesystem::path& file, std::vector<std::string>& notes);

}  // namespace engine::storefile

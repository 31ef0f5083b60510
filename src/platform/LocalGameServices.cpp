/*
 * Keeps a local player profile and score boards in one SQLite table, with one row per board and
 * name. Signing in opens the database through open(), which also creates the table and adds the
 * house entries. Reporting a score needs a signed-in player, while reading the top scores needs
 * only a database opened earlier in the run. Signing out clears a flag and leaves the database
 * open.
 */
#include "platform/LocalGameServices.h"

#include <sqlite3.h>

#include <system_error>

namespace platform {

namespace {

constexpr size_t kNameLength = 24;

// Statements are short and few; each is prepared, run and finalised where it is used.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& bind(int at, const std::string& text) {
    // Positions count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string
    // may be passed. After one failure ok_ stays false and later binds and steps do nothing.
    ok_ = ok_ && sqlite3_bind_text(stmt_, at, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  Statement& bind(int at, int64_t value) {
    ok_ = ok_ && sqlite3_bind_int64(stmt_, at, value) == SQLITE_OK;
    return *this;
  }
  // One step: true for a row (or a finished write), false on an error or the end.
  bool step() {
    if (!ok_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    done_ = rc == SQLITE_DONE;
    return false;
  }
  bool run() {
    // step() returns false both at the end and on an error, so success is read from done_, which
    // only SQLITE_DONE sets.
    step();
    return done_;
  }
  std::string text(int column) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return t ? t : "";
  }
  int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
  bool done_ = false;
};

}  // namespace

struct LocalGameServices::Db {
  sqlite3* handle = nullptr;
  // sqlite3_open_v2 usually gives a handle even when it fails, and that one must be closed too.
  // Closing null does nothing.
  ~Db() { sqlite3_close_v2(handle); }
};

std::string boardName(const std::string& raw) {
  std::string name;
  for (unsigned char c : raw) {
    if (name.size() >= kNameLength) break;
    // Plain printable ASCII and whole UTF-8 sequences; control characters never reach a screen.
    if (c >= 0x20 && c != 0x7f) name.push_back(static_cast<char>(c));
  }
  // A sequence cut by the length limit is dropped whole.
  size_t lead = name.size();
  while (lead > 0 && (static_cast<unsigned char>(name[lead - 1]) & 0xC0) == 0x80) --lead;
  // Here lead - 1 is the index of the last character's first byte. With 23 letters and a two-byte
  // "é", the loop stops after 24 bytes, one of them from "é"; need is 2 but only 1 is there, so
  // the name keeps its 23 letters.
  if (lead > 0) {
    const unsigned char first = static_cast<unsigned char>(name[lead - 1]);
    const size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (name.size() - (lead - 1) < need) name.erase(lead - 1);
  }
  return name.empty() ? "Player" : name;
}

LocalGameServices::LocalGameServices(Options options) : options_(std::move(options)), player_(boardName(options_.playerName)) {}

// Defined here because the header only declares Db, and unique_ptr needs the full type to delete
// it.
LocalGameServices::~LocalGameServices() = default;

bool LocalGameServices::open() {
  if (db_) return true;
  std::error_code ignored;
  if (options_.file.has_parent_path()) std::filesystem::create_directories(options_.file.parent_path(), ignored);
  auto db = std::make_unique<Db>();
  if (sqlite3_open_v2(options_.file.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  sqlite3_busy_timeout(db->handle, 2000);
  const char* schema =
      "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL,"
      " house INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (board, name));";
  if (sqlite3_exec(db->handle, schema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // OR IGNORE leaves an existing row alone, so opening the file again does not reset a score
  // already stored under that board and name.
  for (const HouseEntry& h : options_.house)
    Statement(db->handle, "INSERT OR IGNORE INTO scores (board, name, score, house) VALUES (?, ?, ?, 1)")
        .bind(1, h.board)
        .bind(2, boardName(h.name))
        .bind(3, h.score)
        .run();
  // Kept only once the table exists. After a failure db_ stays null, and the next call tries again
  // from the start.
  db_ = std::move(db);
  return true;
}

void LocalGameServices::signIn(Done done) {
  signedIn_ = !refuseSignIn && open();
  done(signedIn_);
}

void LocalGameServices::reportScore(const std::string& board, int64_t score, Done done) {
  // A second report meets the (board, name) key and becomes an update: with 500 stored, 300 leaves
  // 500 and 700 replaces it. Clearing house makes a house row of the same name the player's own.
  bool ok = signedIn_ && open();
  if (ok)
    ok = Statement(db_->handle,
                   "INSERT INTO scores (board, name, score) VALUES (?, ?, ?) ON CONFLICT (board, name) DO UPDATE SET"
                   " score = max(score, excluded.score), house = 0")
             .bind(1, board)
             .bind(2, player_)
             .bind(3, score)
             .run();
  done(ok);
}

void LocalGameServices::showLeaderboards() {
  if (screenOpener_) screenOpener_();
}

std::vector<BoardRow> LocalGameServices::topScores(const std::string& board, int count) const {
  std::vector<BoardRow> rows;
  if (!db_ || count <= 0) return rows;
  // Ranked by score; equal scores share a rank. The player's row comes last when it is
  // not among the best, so the screen always shows where the player stands.
  Statement best(db_->handle,
                 "SELECT name, score, (SELECT count(*) FROM scores o WHERE o.board = s.board AND o.score > s.score) + 1"
                 " FROM scores s WHERE board = ? ORDER BY score DESC, name LIMIT ?");
  // A rank is one more than the number of higher scores, so 900, 700, 700 and 400 rank 1, 2, 2 and
  // 4. Names order the ties.
  best.bind(1, board).bind(2, static_cast<int64_t>(count));
  bool playerShown = false;
  while (best.step()) {
    BoardRow row{static_cast<int>(best.integer(2)), best.text(0), best.integer(1), best.text(0) == player_};
    playerShown = playerShown || row.isPlayer;
    rows.push_back(std::move(row));
  }
  if (playerShown) return rows;
  // This can make the result one row longer than count. A player with no score on the board adds
  // nothing.
  Statement own(db_->handle,
                "SELECT score, (SELECT count(*) FROM scores o WHERE o.board = s.board AND o.score > s.score) + 1"
                " FROM scores s WHERE board = ? AND name = ?");
  own.bind(1, board).bind(2, player_);
  if (own.step()) rows.push_back({static_cast<int>(own.integer(1)), player_, own.integer(0), true});
  return rows;
}

}  // namespace platform

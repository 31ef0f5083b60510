#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace engine {

// The player's progress and settings: a small typed key/value store kept in
// memory and written to an SQLite file on save(). Reads never touch the disk,
// so the game can query it every frame.
class Store {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // Never throws for a bad file. A file that is not a readable store is moved
  // aside to "<file>.corrupt-<YYYYmmdd-HHMMSS>[-N]" (with its -wal/-shm) and a
  // fresh store is started; each such event is logged once. A store that can be
  // read but not written (read-only file or folder, full disk) is read and kept
  // read-only: every save fails, and the log says so once, here. Another
  // program's SQLite file is left exactly as it is and the store works in memory
  // only, as it does when the file cannot be created at all.
  static std::unique_ptr<Store> open(const std::filesystem::path& file, LogFn log);
  // Reads what the file holds without creating, changing or moving anything, for
  // looking at a player's settings from outside a game: saves always fail. A
  // missing file is an empty store; one that cannot be read is logged and empty.
  static std::unique_ptr<Store> openReadOnly(const std::filesystem::path& file, LogFn log);
  static std::unique_ptr<Store> inMemory();

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int32_t getInt(const std::string& key) const;  // missing or text-typed -> 0
  void setInt(const std::string& key, int32_t value);
  // Adds to a counter and returns the new value; a counter at the end of its range stays there.
  int32_t addInt(const std::string& key, int32_t delta);
  // a + b, held at the ends of the 32-bit range instead of overflowing.
  static int32_t saturatedAdd(int32_t a, int32_t b);
  std::string getText(const std::string& key) const;  // missing or int-typed -> ""
  void setText(const std::string& key, std::string value);
  bool has(const std::string& key) const;
  enum class Type { Int, Text };
  std::optional<Type> typeOf(const std::string& key) const;

  // Writes every changed key in one transaction. On failure it logs (once until
  // a save succeeds again), keeps the keys pending for the next save and returns false. A store without a file
  // has nothing to write and always succeeds; a read-only one fails whenever
  // there is something to write, without a word (open said why). Never throws.
  bool save();
  bool readOnly() const;
  // A file was there, but what it holds could not be read: the values are not the player's.
  bool unreadable() const;

  // {"key": {"type": "int"|"text", "value": ...}, ...} sorted by key.
  nlohmann::json toJson() const;
  const std::filesystem::path& file() const;  // empty when no file stands behind the values

 private:
  struct Db;
  using Value = std::variant<int32_t, std::string>;  // index follows Type
  using Values = std::map<std::string, Value, std::less<>>;
  enum class Access { Saving, ReadOnly, MemoryOnly };

  Store(std::filesystem::path file, std::unique_ptr<Db> db, Values values, LogFn log, Access access);
  static std::unique_ptr<Store> fromDisk(const std::filesystem::path& file, const LogFn& log);
  static std::unique_ptr<Store> readOnlyAfter(const std::filesystem::path& file, const std::string& reason,
                                              const LogFn& log);
  static std::unique_ptr<Store> besideForeign(const std::filesystem::path& file, const std::string& reason,
                                              const LogFn& log);
  static std::unique_ptr<Store> memoryOnly(const std::filesystem::path& file, const std::string& reason,
                                           const LogFn& log);
  static std::unique_ptr<Store> startOver(const std::filesystem::path& file, const std::string& reason,
                                          const LogFn& log);
  void set(const std::string& key, Value value);
  void writePending();

  std::filesystem::path file_;
  std::unique_ptr<Db> db_;
  Values values_;
  std::set<std::string> dirty_;
  LogFn log_;
  Access access_;
  bool unreadable_ = false;
  bool saveFailing_ = false;  // the last save failed and said so
};

}  // namespace engine

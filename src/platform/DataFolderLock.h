#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// One game at a time on a data folder. Each game keeps the player's counters in memory and
// saves them whole, so two games on one folder would overwrite each other's passes and taps;
// the second one is turned away instead. The lock is the kernel's (flock) on a small file in
// the folder: it ends with the process however that ends, and is not handed to the programs
// the game starts (the browser).
class DataFolderLock {
 public:
  struct Attempt {
    std::unique_ptr<DataFolderLock> lock;  // none when busy or unavailable
    bool busy = false;                     // another process holds the folder
    std::string problem;                   // why there is no lock, for one line
  };

  static constexpr const char* kFileName = "game.lock";

  // Creates the folder if need be. Without a lock file (a read-only folder that never had
  // one) there is no lock and no `busy`: nothing can be saved there to be overwritten.
  static Attempt take(const std::filesystem::path& folder);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform

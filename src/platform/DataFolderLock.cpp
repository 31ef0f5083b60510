#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {
namespace fs = std::filesystem;

namespace {

std::string quotedFolder(const fs::path& folder) { return "'" + folder.string() + "'"; }

// The holder writes its process id into the file, so the one turned away can name it.
std::string holderOf(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  const std::string pid = n > 0 ? std::string(text, static_cast<size_t>(n)) : "";
  return pid.find_first_not_of("0123456789") == std::string::npos && !pid.empty() ? " (process " + pid + ")" : "";
}

void writeHolder(int fd) {
  const std::string pid = std::to_string(getpid());
  if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
}

}  // namespace

DataFolderLock::Attempt DataFolderLock::take(const fs::path& folder) {
  Attempt attempt;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / kFileName;
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    attempt.problem = "cannot open " + file.string() + ": " + std::strerror(errno);
    return attempt;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    attempt.busy = why == EWOULDBLOCK;
    attempt.problem = attempt.busy ? "the game is already running on the data folder " + quotedFolder(folder) + holderOf(fd)
                                   : "cannot lock " + file.string() + ": " + std::strerror(why);
    close(fd);
    return attempt;
  }
  writeHolder(fd);
  attempt.lock.reset(new DataFolderLock(fd));
  return attempt;
}

// The file stays: unlinking it while another game has it open would leave that game
// locking the old file and a third one a new file, both holding "the" lock.
DataFolderLock::~DataFolderLock() { close(fd_); }

}  // namespace platform
